<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ChangeSelection</name>
    <message>
        <source>Complete Setup</source>
        <translation>Complete Setup</translation>
    </message>
    <message>
        <source>Reoair Program</source>
        <translation>Repair Program</translation>
    </message>
    <message>
        <source>Remove program</source>
        <translation>Remove program</translation>
    </message>
</context>
<context>
    <name>CopyPathSelection</name>
    <message>
        <source>Incomplete Setup</source>
        <translation>Incomplete Setup</translation>
    </message>
    <message>
        <source>Complete Setup</source>
        <translation>Complete Setup</translation>
    </message>
    <message>
        <source>Setup Path :</source>
        <translation>Setup Path:</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
</context>
<context>
    <name>LanguageSelection</name>
    <message>
        <source>Persian</source>
        <translation>Persian</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabic</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>Program Name</translation>
    </message>
</context>
<context>
    <name>LicenceAgreement</name>
    <message>
        <source>Licence Agreement</source>
        <translation>Licence Agreement</translation>
    </message>
    <message>
        <source>I agree</source>
        <translation>I agree</translation>
    </message>
</context>
<context>
    <name>MyMessageBox</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>Requirment</name>
    <message>
        <source>Prerequisites</source>
        <translation>Prerequisites</translation>
    </message>
</context>
<context>
    <name>Setup</name>
    <message>
        <source>Setup</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SetupCopyRun</name>
    <message>
        <source>The installer file is incomplete: its download was cut short. Download it again.</source>
        <translation>The installer file is incomplete: its download was cut short. Download it again.</translation>
    </message>
    <message>
        <source>The installer file is damaged. Download it again.</source>
        <translation>The installer file is damaged. Download it again.</translation>
    </message>
    <message>
        <source>Setup finds no installation files beside it. Start the installer file you downloaded, or the setup on the installation medium.</source>
        <translation>Setup finds no installation files beside it. Start the installer file you downloaded, or the setup on the installation medium.</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>The installer file holds an entry it may not unpack (%1), so nothing was installed. Download the installer again from its maker.</source>
        <translation>The installer file holds an entry it may not unpack (%1), so nothing was installed. Download the installer again from its maker.</translation>
    </message>
    <message>
        <source>There is not enough free space in %1 to unpack the installation files. Free some space and start the installer again.</source>
        <translation>There is not enough free space in %1 to unpack the installation files. Free some space and start the installer again.</translation>
    </message>
    <message>
        <source>The installation files cannot be written to %1.</source>
        <translation>The installation files cannot be written to %1.</translation>
    </message>
    <message>
        <source>The program&apos;s files cannot be copied to %1: %2</source>
        <translation>The program&apos;s files cannot be copied to %1: %2</translation>
    </message>
    <message>
        <source>The setup wizard cannot be started.</source>
        <translation>The setup wizard cannot be started.</translation>
    </message>
    <message>
        <source>Setup cannot make a temporary folder for the installation files. Make sure one of these folders exists and can be written, then start the installer again:
%1</source>
        <translation>Setup cannot make a temporary folder for the installation files. Make sure one of these folders exists and can be written, then start the installer again:
%1</translation>
    </message>
</context>
<context>
    <name>SetupCopyRunClass</name>
    <message>
        <source>Setup</source>
        <translation>Setup</translation>
    </message>
</context>
<context>
    <name>SetupLocks</name>
    <message>
        <source>XDG_RUNTIME_DIR names %1, which is not an absolute path.</source>
        <translation>XDG_RUNTIME_DIR names %1, which is not an absolute path.</translation>
    </message>
    <message>
        <source>There is no folder at %1.</source>
        <translation>There is no folder at %1.</translation>
    </message>
    <message>
        <source>%1 belongs to another user.</source>
        <translation>%1 belongs to another user.</translation>
    </message>
    <message>
        <source>Other users can write in %1.</source>
        <translation>Other users can write in %1.</translation>
    </message>
    <message>
        <source>%1 cannot be made or opened: %2.</source>
        <translation>%1 cannot be made or opened: %2.</translation>
    </message>
    <message>
        <source>No lock file can be written in %1.</source>
        <translation>No lock file can be written in %1.</translation>
    </message>
    <message>
        <source>Setup cannot start: it needs a folder that no other user can change, to note there that it runs, and it finds none.</source>
        <translation>Setup cannot start: it needs a folder that no other user can change, to note there that it runs, and it finds none.</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Setup</translation>
    </message>
</context>
<context>
    <name>SetupMessage</name>
    <message>
        <source>Create desktop shortcut</source>
        <translation>Create desktop shortcut</translation>
    </message>
    <message>
        <source>Run application</source>
        <translation>Run application</translation>
    </message>
</context>
<context>
    <name>SetupType</name>
    <message>
        <source>Typical Install</source>
        <translation>Typical Install</translation>
    </message>
    <message>
        <source>Complete Install</source>
        <translation>Complete Install</translation>
    </message>
    <message>
        <source>Custom Install</source>
        <translation>Custom Install</translation>
    </message>
</context>
<context>
    <name>Vesk</name>
    <message>
        <source>are you sure to remove program ?</source>
        <translation>Are you sure you want to remove the program?</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>Some files could not be removed:
%1</source>
        <translation>Some files could not be removed:
%1</translation>
    </message>
    <message>
        <source>are you sure to cancel installation?</source>
        <translation>Are you sure you want to cancel the installation?</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installing...</translation>
    </message>
    <message>
        <source>Installation finished Successfully.</source>
        <translation>Installation finished successfully.</translation>
    </message>
    <message>
        <source>Installation canceled.</source>
        <translation>Installation canceled.</translation>
    </message>
    <message>
        <source>Remove finished.</source>
        <translation>Remove finished.</translation>
    </message>
    <message>
        <source>complete description.</source>
        <translation>Adds the files that the incomplete setup left out.</translation>
    </message>
    <message>
        <source>repair description.</source>
        <translation>Copies the program files from the installation source again.</translation>
    </message>
    <message>
        <source>remove description.</source>
        <translation>Removes the program from this computer. Your books and notes stay.</translation>
    </message>
    <message>
        <source>CompleteDescription.</source>
        <translation>Every file of the program is installed.</translation>
    </message>
    <message>
        <source>Incomplete description.</source>
        <translation>Only the files the program needs are installed; you can add the rest later.</translation>
    </message>
    <message>
        <source>The installed packages could not be checked. This program needs these Debian packages:
%1</source>
        <translation>The installed packages could not be checked. This program needs these Debian packages:
%1</translation>
    </message>
    <message>
        <source>Every Debian package this program needs is installed.</source>
        <translation>Every Debian package this program needs is installed.</translation>
    </message>
    <message>
        <source>These Debian packages are missing; install them before you start the program:
%1

For example: sudo apt-get install %1</source>
        <translation>These Debian packages are missing; install them before you start the program:
%1

For example: sudo apt-get install %1</translation>
    </message>
    <message>
        <source>cant find required space.</source>
        <translation>There is not enough free space there.</translation>
    </message>
    <message>
        <source>cant find selected derive.</source>
        <translation>The chosen place cannot be found.</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 is not a folder.</translation>
    </message>
    <message>
        <source>%1 is a link to another place, and Setup writes nothing through a link.</source>
        <translation>%1 is a link to another place, and Setup writes nothing through a link.</translation>
    </message>
    <message>
        <source>%1 belongs to another user, who could change what is installed in it.</source>
        <translation>%1 belongs to another user, who could change what is installed in it.</translation>
    </message>
    <message>
        <source>Other users can write in %1, and so could change what is installed in it.</source>
        <translation>Other users can write in %1, and so could change what is installed in it.</translation>
    </message>
    <message>
        <source>%1 goes through &quot;..&quot;: write the folder&apos;s path without it.</source>
        <translation>%1 goes through &quot;..&quot;: write the folder&apos;s path without it.</translation>
    </message>
    <message>
        <source>Choose another folder for the program.</source>
        <translation>Choose another folder for the program.</translation>
    </message>
    <message>
        <source>%1 is a folder of the system itself.</source>
        <translation>%1 is a folder of the system itself.</translation>
    </message>
    <message>
        <source>So Setup does not repair or change the program there.</source>
        <translation>So Setup does not repair or change the program there.</translation>
    </message>
    <message>
        <source>So Setup does not remove the program there. To remove it by hand, check first who owns each folder on the way to %1 and who may write in it, and that %1 itself is a folder and not a link to another place: a user who can change a folder on the way can put a link there that leads elsewhere. Once the folder is gone, remove the program again: Setup then removes only its records and menu entries.</source>
        <translation>So Setup does not remove the program there. To remove it by hand, check first who owns each folder on the way to %1 and who may write in it, and that %1 itself is a folder and not a link to another place: a user who can change a folder on the way can put a link there that leads elsewhere. Once the folder is gone, remove the program again: Setup then removes only its records and menu entries.</translation>
    </message>
    <message>
        <source>The program is installed, but Setup could not keep a copy of its installer as %1, and repairing or changing the program needs that copy. To repair or change it later, remove it and install it anew.</source>
        <translation>The program is installed, but Setup could not keep a copy of its installer as %1, and repairing or changing the program needs that copy. To repair or change it later, remove it and install it anew.</translation>
    </message>
    <message>
        <source>Repairing or changing the program needs its installer, which Setup could not keep when it installed the program. Remove the program and install it anew.</source>
        <translation>Repairing or changing the program needs its installer, which Setup could not keep when it installed the program. Remove the program and install it anew.</translation>
    </message>
    <message>
        <source>The program&apos;s files cannot be copied to %1: %2 is a link to another place, and Setup writes nothing through a link.</source>
        <translation>The program&apos;s files cannot be copied to %1: %2 is a link to another place, and Setup writes nothing through a link.</translation>
    </message>
    <message>
        <source>The installation&apos;s records are damaged, so it cannot be changed.</source>
        <translation>The installation&apos;s records are damaged, so it cannot be changed.</translation>
    </message>
    <message>
        <source>Space Exist : </source>
        <translation>Space Exist: </translation>
    </message>
    <message>
        <source>Space Required : </source>
        <translation>Space Required: </translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>Installing into this folder, for all users, needs the administrator&apos;s rights. Setup will start again with them.</source>
        <translation>Installing into this folder, for all users, needs the administrator&apos;s rights. Setup will start again with them.</translation>
    </message>
    <message>
        <source>The administrator&apos;s rights cannot be asked for: pkexec is not installed (the Debian package pkexec or policykit-1).</source>
        <translation>The administrator&apos;s rights cannot be asked for: pkexec is not installed (the Debian package pkexec or policykit-1).</translation>
    </message>
    <message>
        <source>The administrator&apos;s rights were not given, so nothing was installed.</source>
        <translation>The administrator&apos;s rights were not given, so nothing was installed.</translation>
    </message>
    <message>
        <source>The administrator&apos;s rights were not given, so nothing was changed.</source>
        <translation>The administrator&apos;s rights were not given, so nothing was changed.</translation>
    </message>
    <message>
        <source>The administrator&apos;s setup takes the program&apos;s files only from where no other user can change them, and users other than the administrator can change %1. Remove the program and install it anew.</source>
        <translation>The administrator&apos;s setup takes the program&apos;s files only from where no other user can change them, and users other than the administrator can change %1. Remove the program and install it anew.</translation>
    </message>
    <message>
        <source>Users other than the administrator can change the installation in %1, so Setup does not run it with the administrator&apos;s rights.</source>
        <translation>Users other than the administrator can change the installation in %1, so Setup does not run it with the administrator&apos;s rights.</translation>
    </message>
    <message>
        <source>The installation files cannot be handed to the administrator&apos;s setup: %1</source>
        <translation>The installation files cannot be handed to the administrator&apos;s setup: %1</translation>
    </message>
    <message>
        <source>Repairing or changing the program needs the installer it was installed from, %1, which is no longer there or is damaged. Download it again to that place, or remove the program and install it anew.</source>
        <translation>Repairing or changing the program needs the installer it was installed from, %1, which is no longer there or is damaged. Download it again to that place, or remove the program and install it anew.</translation>
    </message>
    <message>
        <source>The installation files cannot be unpacked to %1: there is not enough free space.</source>
        <translation>The installation files cannot be unpacked to %1: there is not enough free space.</translation>
    </message>
    <message>
        <source>The program is installed for all users: changing or removing it needs the administrator&apos;s rights. Setup will start again with them.</source>
        <translation>The program is installed for all users: changing or removing it needs the administrator&apos;s rights. Setup will start again with them.</translation>
    </message>
    <message>
        <source>Repairing or changing the program needs its installation files, which are no longer at %1.</source>
        <translation>Repairing or changing the program needs its installation files, which are no longer at %1.</translation>
    </message>
    <message>
        <source>There is not enough free space in %1 for the program&apos;s files. Free some space and start the setup again.</source>
        <translation>There is not enough free space in %1 for the program&apos;s files. Free some space and start the setup again.</translation>
    </message>
    <message>
        <source>The program&apos;s files cannot be copied to %1. Check that the folder can be written and start the setup again.</source>
        <translation>The program&apos;s files cannot be copied to %1. Check that the folder can be written and start the setup again.</translation>
    </message>
    <message>
        <source>Setup did not finish: the program&apos;s files could not be copied.</source>
        <translation>Setup did not finish: the program&apos;s files could not be copied.</translation>
    </message>
    <message>
        <source>Setup cannot make a temporary folder for the installation files. Make sure one of these folders exists and can be written, then try again:
%1</source>
        <translation>Setup cannot make a temporary folder for the installation files. Make sure one of these folders exists and can be written, then try again:
%1</translation>
    </message>
    <message>
        <source>Please run Vesk.Setup.run</source>
        <translation>Please run Vesk.Setup.run.</translation>
    </message>
    <message>
        <source>Your access limited Please contact with administrator</source>
        <translation>Your access is limited. Please contact the administrator.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
</TS>
