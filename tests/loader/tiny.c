/* No runtime and no uninitialized data: every section can stand at its own
   file offset, as a file mapped as it lies (SectionAlignment below the
   page) needs. */
__declspec(dllimport) void __stdcall ExitProcess(unsigned status);

void start(void)
{
    ExitProcess(3);
}
