// A module that the launcher can load but that has no AppMain.
extern "C" __attribute__((visibility("default"))) int NotAppMain()
{
    return 3;
}
