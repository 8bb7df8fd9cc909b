/*
 * Passes the arguments to launcherMain and exits with its result.
 */
#include "apps/launcher/Launcher.h"

int main(int argc, char** argv)
{
    return Vesk::Launcher::launcherMain(argc, argv);
}
