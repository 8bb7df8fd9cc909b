/*
 * Hands the command line to the bootstrap and returns its result.
 */
#include "apps/setup/SetupCopyRun.h"

int main(int argc, char** argv)
{
    return runSetupBootstrap(argc, argv);
}
