// Linked into a stand-in VM library, this makes the companion library one
// of its imports: the loader must find it before the VM loads.
extern "C" int companionMark();

// Defined here, declared for nothing else: only its initialisation matters.
extern int standinCompanionMark;
int standinCompanionMark = companionMark();
