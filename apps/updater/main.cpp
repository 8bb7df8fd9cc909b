/*
 * Hands the command line to the updater and returns its status.
 */
#include "apps/updater/Updater.h"

int main(int argc, char** argv)
{
    return Vesk::Updater::updaterMain(argc, argv);
}
