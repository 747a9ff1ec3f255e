// Linked into a stand-in VM library, this makes the first link of the chain
// one of its imports.
extern "C" int chainLink1();

extern int standinChainMark;
int standinChainMark = chainLink1();
