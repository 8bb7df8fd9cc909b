/*
 * Keeps the traces an installation leaves outside its program folder: values in INI registry
 * files, and desktop-entry files in the menu and on the desktop. Values pass through RegistryKey,
 * a short-lived object bound to one file and one group, whose destructor writes what is pending.
 * Entry texts come from desktopEntry() and reach the disk through writeEntry(), under file names
 * that entryFile() has checked. Running as root changes the menu folder and the modes. When root
 * works for a pkexec caller, the caller's share is printed by reportToAskingUser() and parsed by
 * readReport() in the caller's own process.
 */
#include "apps/setupcopy/SetupRecords.h"

#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/SetupConfig.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "apps/setupcopy/SetupWizard.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/os/qtfree/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <utility>

#include <unistd.h>

namespace {
// QSettings separates nested groups with "/", so "Uninstall\X" becomes the group "Uninstall/X".
QString keyGroup(const QString& key)
{
    return QString(key).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// One key of a registry file; its values are the group's keys.
class RegistryKey
{
public:
    RegistryKey(const QString& file, const QString& key)
        : m_settings(file, QSettings::IniFormat), m_group(keyGroup(key))
    {
        // Values come from this file alone, so one that is missing here reads as missing.
        m_settings.setFallbacksEnabled(false);
    }
    ~RegistryKey()
    {
        // The write comes before the modes because a first write is what creates the file.
        m_settings.sync();
        // The records of a system-wide installation name the program every
        // user runs: root's alone to change, whatever the modes before.
        if (::geteuid() == 0 && QFileInfo(m_settings.fileName()).isFile())
            QFile::setPermissions(m_settings.fileName(), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ReadUser | QFile::WriteUser |
                                                             QFile::ReadGroup | QFile::ReadOther);
    }
    // One object owns the pending writes and the sync at its end, so it cannot be copied.
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    QStringList keys()
    {
        // Inside the group allKeys() gives names relative to it, those of nested groups included.
        // The group must be left again: the other methods build full paths and would otherwise
        // land one level too deep.
        m_settings.beginGroup(m_group);
        const QStringList all = m_settings.allKeys();
        m_settings.endGroup();
        return all;
    }
    // A missing value is an invalid QVariant: toString() makes it empty, and toInt(&ok) sets ok to
    // false, which readSetupType() relies on.
    QVariant value(const QString& name) { return m_settings.value(m_group + QLatin1Char('/') + name); }
    void setValue(const QString& name, const QVariant& value)
    {
        m_settings.setValue(m_group + QLatin1Char('/') + name, value);
    }
    // The group must not be empty, since QSettings::remove() with an empty name clears the whole
    // file. The key path functions below each begin with fixed text, which rules that out.
    void removeKey() { m_settings.remove(m_group); }
    void remove(const QString& name) { m_settings.remove(m_group + QLatin1Char('/') + name); }
    // Writes the file; 0 when it went out, else QSettings' status.
    int sync()
    {
        m_settings.sync();
        // QSettings reports the first error an object met, and a later success does not clear it.
        // A second attempt therefore needs a new RegistryKey, as in deleteUninstallEntry().
        return int(m_settings.status());
    }

private:
    QSettings m_settings;
    // Separated by slashes and without one at its end; the methods add the slash before a value's
    // name.
    QString m_group;
};

// Blocks until the box is closed. The code is the status RegistryKey::sync() returned to the
// deleting functions.
void showError(int code)
{
    MyMessageBox box(QStringLiteral("Code : %1").arg(code), false, nullptr);
    box.setWindowTitle(QStringLiteral("Error"));
    box.exec();
}

QString execQuoted(const QString& argument)
{
    // Quoting of the Exec key, then the escapes of a desktop-entry string.
    QString quoted;
    for (const QChar c : argument) {
        // These four characters keep a special meaning inside double quotes in Exec, so each gets
        // a backslash.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Exec reads a percent sign as the start of a field code such as %f; doubled, it stands for
    // itself: 50% becomes 50%%.
    quoted = QLatin1Char('"') + quoted.replace(QLatin1Char('%'), QStringLiteral("%%")) + QLatin1Char('"');
    // Runs last because it must double the backslashes added above too: a$b is "a\$b" after
    // quoting and "a\\$b" here, and one backslash in the input ends as four.
    return quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

QString entryString(const QString& text)
{
    QString escaped = text;
    // Backslashes go first; later, this step would double those that the next three replacements
    // put in. An unescaped line break would end the value and start a new line of the entry.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    escaped.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    escaped.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return escaped;
}

// Every user reads what a system-wide setup writes for them, whatever the
// administrator's umask.
constexpr QFile::Permissions kShared = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                       QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::ExeOther;

bool makeMenuFolder()
{
    const QString folder = startMenuFolder();
    // mkpath() also succeeds for a folder that exists, so as root each call sets the modes anew.
    if (!QDir().mkpath(folder))
        return false;
    if (runsAsRoot())
        QFile::setPermissions(folder, kShared);
    return true;
}

bool writeEntry(const QString& path, const QString& content)
{
    // An empty path is entryFile()'s answer to a name it refused.
    if (path.isEmpty())
        return false;
    // QSaveFile writes a temporary file and puts it in place on commit(), so a failure leaves an
    // earlier entry as it was. commit() also reports a failed write(), whose result is therefore
    // not looked at.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content.toUtf8());
    if (!file.commit())
        return false;
    // Desktops start only entries the user may run.
    QFile::setPermissions(path, runsAsRoot() ? kShared
                                             : QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

// The icon the program folder carries, when there is one.
QString programIcon(const QString& target)
{
    // The icon is looked for beside the program file, first in its Bin folder. An empty result
    // makes desktopEntry() leave the Icon line out.
    QDir folder = QFileInfo(target).absoluteDir();
    for (const QString& candidate : {QStringLiteral("Bin/Vesk.png"), QStringLiteral("Vesk.png")})
        if (folder.exists(candidate))
            return folder.absoluteFilePath(candidate);
    return {};
}

// Names from the configuration become file names: nothing may lead out of
// the folder.
bool isPlainName(const QString& name)
{
    // "../x" fails for its slash, while "." and ".." need tests of their own. A name such as "My
    // Reader" passes.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

QString entryFile(const QString& folder, const QString& name)
{
    if (!isPlainName(name))
        return {};
    return folder + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

// A text of the configuration's strings, in each language.
LocalizedText configText(const CopySetupConfig* config, const QString& key)
{
    // Without a configuration or the key the texts are empty, and desktopEntry() then writes no
    // translated lines.
    return config ? config->strings.value(key) : LocalizedText();
}

// The reader's entry, named and described in each of the setup's languages.
QString readerEntry(const QString& target, const QString& name)
{
    // Taken from the process-wide configuration, because the callers pass only the path and the
    // name. The English text also serves as the comment without a language.
    const LocalizedText comments = configText(setupConfig, QStringLiteral("ProgramDescription"));
    return desktopEntry(name, target, {}, programIcon(target), comments.en,
                        QStringLiteral("Education;Office;"),
                        configText(setupConfig, QStringLiteral("ExeShortcutName")), comments);
}
} // namespace

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

int askingUser()
{
    if (!runsAsRoot())
        return -1;
    bool ok = false;
    const int uid = qEnvironmentVariableIntValue("PKEXEC_UID", &ok);
    // An unset or non-numeric variable leaves ok false. Uid 0 counts as nobody too: root asking
    // for itself has no separate user to report to.
    return ok && uid > 0 ? uid : -1;
}

void reportToAskingUser(const QList<QPair<QString, QString>>& values)
{
    QByteArray lines;
    // One line for each pair; a line break inside a value becomes a space, as it would otherwise
    // cut the value short in readReport().
    for (const auto& value : values)
        lines += "vesk-setup-result " + value.first.toUtf8() + '=' +
                 QString(value.second).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8() + '\n';
    std::fwrite(lines.constData(), 1, size_t(lines.size()), stdout);
    // Output to a pipe is buffered in blocks, so without the flush the lines could wait here until
    // the process ends.
    std::fflush(stdout);
}

QMap<QString, QString> readReport(const QByteArray& output)
{
    QMap<QString, QString> values;
    for (const QByteArray& line : output.split('\n')) {
        // Anything else printed on the same output is passed over.
        if (!line.startsWith("vesk-setup-result "))
            continue;
        // 18 is the length of the prefix with its space, so "vesk-setup-result run=1" leaves
        // "run=1".
        const QString text = QString::fromUtf8(line.mid(18));
        const int equals = text.indexOf(QLatin1Char('='));
        // Rejects a line without "=" (-1) and one with an empty key (0). Only the first "="
        // splits, so a path may contain more. An empty value is kept, and a repeated key takes the
        // later value.
        if (equals > 0)
            values.insert(text.left(equals), text.mid(equals + 1));
    }
    return values;
}

QString machineRegistryFile()
{
    return QString::fromStdString(Vesk::Os::Registry::machineFile());
}

QString systemRegistryFile()
{
    return QString::fromStdString(Vesk::Os::Registry::systemFile());
}

QString systemDataFolder()
{
    const QString staged = qEnvironmentVariable("VESK_SYSTEM_DATA_DIR");
    // Cleaning drops a trailing slash, as startMenuFolder() appends a path that begins with one.
    return staged.isEmpty() ? QStringLiteral("/usr/local/share") : QDir::cleanPath(staged);
}

QString userRegistryFile()
{
    return QString::fromStdString(Vesk::Os::Registry::currentUserFile());
}

QString setupKeyPath(const QString& name)
{
    // QSettings tells upper from lower case on Unix: "software" here and "SOFTWARE" in the user's
    // keys are different groups, and changing either loses sight of existing records.
    return QStringLiteral("software\\VESK\\%1 Setup").arg(name);
}

QString uninstallKeyPath(const QString& name)
{
    return QStringLiteral("Uninstall\\%1").arg(name);
}

QString userLanguageKeyPath(const CopySetupConfig& config)
{
    bool present = false;
    const QString langPath = config.config(QStringLiteral("RegLangPath"), &present);
    // With the registry name X and no RegLangPath this gives SOFTWARE\VESK\X\Language; a
    // RegLangPath takes the place of X.
    return QStringLiteral("SOFTWARE\\VESK\\%1\\Language").arg(present ? langPath : config.programRegName());
}

QString madeDesktopKeyPath()
{
    return QStringLiteral("SOFTWARE\\VESK\\Desktop");
}

QString startMenuFolder()
{
    // A system-wide installation is every user's, and so are its entries.
    return (runsAsRoot() ? systemDataFolder() : Vesk::Os::Paths::dataHome()) + QStringLiteral("/applications/vesk");
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString removeEntryPath(const QString& name)
{
    // The name is checked before the suffix is added: ".." would become "..-setup" and pass
    // entryFile()'s own check. The suffix keeps this entry apart from the program's,
    // X-setup.desktop beside X.desktop.
    return isPlainName(name) ? entryFile(startMenuFolder(), name + QStringLiteral("-setup")) : QString();
}

QString desktopEntry(const QString& name, const QString& program, const QStringList& arguments,
                     const QString& icon, const QString& comment, const QString& categories,
                     const LocalizedText& names, const LocalizedText& comments)
{
    QStringList exec{execQuoted(program)};
    for (const QString& argument : arguments)
        exec << execQuoted(argument);
    // A key, then its value in each language the desktop is set to.
    const auto localized = [](const QString& key, const QString& value, const LocalizedText& texts) {
        // Filling both places in one arg() call keeps a "%2" inside the text from being taken for
        // a place to fill.
        QString lines = QStringLiteral("%1=%2\n").arg(key, entryString(value));
        for (const auto& [language, text] : {std::pair{"fa", texts.fa}, std::pair{"ar", texts.ar}})
            if (!text.isEmpty())
                lines += QStringLiteral("%1[%2]=%3\n").arg(key, QLatin1String(language), entryString(text));
        return lines;
    };
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += localized(QStringLiteral("Name"), name, names);
    if (!comment.isEmpty())
        text += localized(QStringLiteral("Comment"), comment, comments);
    // The parts were escaped by execQuoted() already; entryString() would double their backslashes
    // again.
    text += QStringLiteral("Exec=%1\n").arg(exec.join(QLatin1Char(' ')));
    // The program starts in its own folder.
    text += QStringLiteral("Path=%1\n").arg(entryString(QFileInfo(program).absolutePath()));
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(entryString(icon));
    text += QStringLiteral("Terminal=false\nCategories=%1\n").arg(categories);
    return text;
}

int readSetupType(const QString& name)
{
    RegistryKey key(machineRegistryFile(), setupKeyPath(name));
    bool ok = false;
    const int type = key.value(QStringLiteral("SetupType")).toInt(&ok);
    // 3 means that no installation is recorded, also when the file is missing or the value is not
    // a number. runSetup() records 1 for a complete installation and 0 for a partial one.
    return ok ? type : 3;
}

void writeSetupType(int type, const QString& name)
{
    RegistryKey key(machineRegistryFile(), setupKeyPath(name));
    // Goes to the file when key is destroyed; a failure is not reported.
    key.setValue(QStringLiteral("SetupType"), type);
}

QString readSetupValue(const QString& name, const QString& valueName)
{
    RegistryKey key(machineRegistryFile(), setupKeyPath(name));
    return key.value(valueName).toString();
}

QString readSystemSetupValue(const QString& name, const QString& valueName)
{
    // Lets a setup that runs as an ordinary user see an installation made for everyone; an empty
    // text means there is no such value.
    RegistryKey key(systemRegistryFile(), setupKeyPath(name));
    return key.value(valueName).toString();
}

void writeSetupValue(const QString& name, const QString& valueName, const QString& data)
{
    RegistryKey key(machineRegistryFile(), setupKeyPath(name));
    key.setValue(valueName, data);
}

void writeUninstallEntry(int setupType, CopySetupConfig config, const QString& installFolder)
{
    const QString name = config.programRegName();
    const QString uninstaller = installFolder + QStringLiteral("/Bin/Vesk.Setup");
    RegistryKey key(machineRegistryFile(), uninstallKeyPath(name));
    key.setValue(QStringLiteral("UninstallString"), uninstaller + QStringLiteral(" /remove"));
    // The first value doubles as a trial write: when the file cannot be written, the other values
    // and the menu entry are skipped.
    if (key.sync() != 0)
        return;
    bool present = false;
    QString displayName = config.config(QStringLiteral("ControlPanelProgramName"), &present);
    if (!present)
        displayName = QStringLiteral("No Name");
    key.setValue(QStringLiteral("DisplayName"), displayName);
    key.setValue(QStringLiteral("Publisher"), config.config(QStringLiteral("ControlPanelPublisher")));
    key.setValue(QStringLiteral("Comments"), config.config(QStringLiteral("ControlPanelComment")));
    key.setValue(QStringLiteral("HelpLink"), config.config(QStringLiteral("ControlPanelHelpLink")));
    key.setValue(QStringLiteral("URLInfoAbout"), config.config(QStringLiteral("ControlPanelSupportLink")));
    QString exe = config.programExe();
    exe.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int cut = exe.indexOf(QLatin1Char('/'));
    // installFolder already ends with the program folder, so the first part of the path is cut
    // off: "A/Bin/x" has its slash at 1 and leaves "Bin/x". Without a slash cut is -1, and mid(0)
    // keeps the whole name.
    const QString icon = installFolder + QLatin1Char('/') + exe.mid(cut + 1);
    key.setValue(QStringLiteral("DisplayIcon"), icon);
    key.setValue(QStringLiteral("DisplayVersion"), config.programVersion());
    // Stored in units of 1024, rounded down: 10,000 gives 9. Setup type 1 asks for the size of the
    // complete installation.
    key.setValue(QStringLiteral("EstimatedSize"), quint32(config.requiredSize(setupType == 1) / 1024));
    key.sync();

    // The desktop's way to the change and remove window: the menu entry
    // that starts the installed bootstrap.
    if (makeMenuFolder())
        writeEntry(removeEntryPath(name),
                   desktopEntry(displayName, uninstaller, {QStringLiteral("/remove")}, programIcon(icon),
                                config.config(QStringLiteral("ControlPanelComment")),
                                QStringLiteral("Settings;PackageManager;"),
                                configText(&config, QStringLiteral("ControlPanelProgramName")),
                                configText(&config, QStringLiteral("ControlPanelComment"))));
}

void updateEstimatedSize(CopySetupConfig config)
{
    RegistryKey key(machineRegistryFile(), uninstallKeyPath(config.programRegName()));
    // Without this, setting the size would create an uninstall entry that holds nothing else.
    if (key.keys().isEmpty())
        return;
    // runSetup() calls this after a modify, which makes the installation complete, hence the size
    // for true.
    key.setValue(QStringLiteral("EstimatedSize"), quint32(config.requiredSize(true) / 1024));
}

void writeUserLanguage(CopySetupConfig config, const QString& languageCode)
{
    RegistryKey key(userRegistryFile(), userLanguageKeyPath(config));
    // 0 stands for "fa" and for any code other than the two below.
    int value = 0;
    if (languageCode == QLatin1String("ar"))
        value = 1;
    else if (languageCode == QLatin1String("en"))
        value = 2;
    key.setValue(QStringLiteral("Name"), value);
}

void createStartMenuShortcut(const QString& target, const QString& name)
{
    // No entry is made for a program that is not there.
    if (!QFileInfo(target).isFile())
        return;
    if (!makeMenuFolder())
        return;
    writeEntry(entryFile(startMenuFolder(), name), readerEntry(target, name));
}

void createShortcutsAndRun(const QString& installPath, const CopySetupConfig* config)
{
    // programExe() begins with the program folder, so installPath is the folder above it.
    const QString target = installPath + QLatin1Char('/') + config->programExe();
    createStartMenuShortcut(target, config->exeShortcutName());
    // The desktop and the program are the asking user's: that user's setup
    // makes the entry and starts the program, as that user.
    if (askingUser() >= 0) {
        // The values travel as text: "1" is yes and an empty value no, which is how runElevated()
        // reads them.
        reportToAskingUser({{QStringLiteral("program"), target},
                            {QStringLiteral("desktop"), createDesktopShortcut ? QStringLiteral("1") : QString()},
                            {QStringLiteral("run"), runApplicationAfterSetup ? QStringLiteral("1") : QString()}});
        return;
    }
    createDesktopEntryAndRun(target, config->exeShortcutName());
}

void createDesktopEntryAndRun(const QString& target, const QString& name)
{
    if (createDesktopShortcut && QFileInfo(target).isFile() && isPlainName(name)) {
        // Asked before mkpath(), after which nothing would be missing. With only /home/u present,
        // the desktop /home/u/a/Desktop gives /home/u/a.
        const QString made = outermostMissingFolder(desktopFolder());
        if (QDir().mkpath(desktopFolder())) {
            // A desktop folder made for the entry goes with it again.
            if (!made.isEmpty()) {
                RegistryKey key(userRegistryFile(), madeDesktopKeyPath());
                // Stored under the entry's name, where removeShortcuts() looks it up.
                key.setValue(name, made);
            }
            writeEntry(entryFile(desktopFolder(), name), readerEntry(target, name));
        }
    }
    // Independent of the desktop entry: the program is started even when no entry was wanted or
    // could be made.
    if (runApplicationAfterSetup)
        Vesk::Os::Process::instance()->startDetached(target, {});
}

void deleteUninstallEntry(CopySetupConfig config)
{
    const QString name = config.programRegName();
    // The path is empty when the name cannot be a file name; there is then no entry to remove.
    if (const QString entry = removeEntryPath(name); !entry.isEmpty())
        QFile::remove(entry);
    RegistryKey key(machineRegistryFile(), uninstallKeyPath(name));
    key.removeKey();
    const int code = key.sync();
    if (code == 0)
        return;
    // Without its name the entry is no longer listed.
    RegistryKey blank(machineRegistryFile(), uninstallKeyPath(name));
    // Written through a second object, whose status does not carry the first one's error. If this
    // fails as well, the box shows the first code.
    blank.setValue(QStringLiteral("DisplayName"), QString());
    if (blank.sync() != 0)
        showError(code);
}

void deleteSetupKey(CopySetupConfig config)
{
    RegistryKey key(machineRegistryFile(), setupKeyPath(config.programRegName()));
    key.removeKey();
    if (const int code = key.sync())
        showError(code);
}

void deleteUserLanguage(CopySetupConfig config)
{
    {
        // The inner scope ends the key and so writes the removal before the file is examined
        // below.
        RegistryKey key(userRegistryFile(), userLanguageKeyPath(config));
        key.removeKey();
    }
    removeEmptyRegistryFile(userRegistryFile());
}

void removeEmptyRegistryFile(const QString& file)
{
    if (!QFileInfo(file).isFile())
        return;
    {
        QSettings settings(file, QSettings::IniFormat);
        // allKeys() covers all groups, so a single value of another program keeps the file.
        if (!settings.allKeys().isEmpty())
            return;
    }
    QFile::remove(file);
    // rmdir() removes only an empty folder, so other files beside the registry keep it.
    QDir().rmdir(QFileInfo(file).absolutePath());
}

void removeShortcuts(const QString& name)
{
    if (!isPlainName(name))
        return;
    // The entry goes before the folders: removeMadeFolders() stops at the first one that is not
    // empty.
    QFile::remove(entryFile(desktopFolder(), name));
    QString made;
    {
        // The scope writes the removed value out before removeEmptyRegistryFile() looks at the
        // same file.
        RegistryKey key(userRegistryFile(), madeDesktopKeyPath());
        made = key.value(name).toString();
        if (!made.isEmpty())
            key.remove(name);
    }
    if (!made.isEmpty()) {
        // Only while nothing else came into it.
        removeMadeFolders(desktopFolder(), made);
        removeEmptyRegistryFile(userRegistryFile());
    }
    QFile::remove(entryFile(startMenuFolder(), name));
    QDir menu(startMenuFolder());
    // Hidden and system files count, so whatever lies there keeps the folder. The "-setup" entry
    // does too, which is why runSetup() calls deleteUninstallEntry() first.
    if (menu.exists() &&
        menu.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty()) {
        menu.removeRecursively();
        // The folder of all menu entries, when the setup's were its only.
        QDir().rmdir(QFileInfo(startMenuFolder()).absolutePath());
    }
}
