/*
 * Runs the setup wizard and returns its result as exit status.
 */
#include "apps/setupcopy/SetupWizard.h"

int main(int argc, char** argv)
{
    return setupWizardMain(argc, argv);
}
