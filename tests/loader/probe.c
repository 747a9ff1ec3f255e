/* A small console program, linked at the alignments under test: it prints
   from its data and ends with status 3, so a start that maps it out of
   place shows. */
#include <stdio.h>

int counter = 7;
const char text[] = "probe ran";

int main(void)
{
    printf("%s %d\n", text, counter);
    return 3;
}
