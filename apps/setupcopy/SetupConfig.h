#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Vesk {
class ITreeNode;
}

struct LocalizedText
{
    QString fa;
    QString ar;
    QString en;
};

struct ConfigDisk
{
    QString title;
    QString messageFa;
    QString messageAr;
    QString messageEn;
    quint64 needSize = 0;
    QStringList needFiles;
    quint64 completeSize = 0;
    QStringList completeFiles;
};

// One installation disk as the copy engine takes it.
struct SetupDisk
{
    QString title;
    QString messageFa;
    QString messageAr;
    QString messageEn;
    quint64 size = 0;
    QStringList files;
};

class ISetupConfig
{
public:
    virtual ~ISetupConfig() = default;
    virtual bool showLanguageSelection() const = 0;
    virtual bool showAgreement() const = 0;
    virtual QString defaultInstallDrive() const = 0;
    virtual QString defaultInstallFolder() const { return {}; }
    virtual int setupKind() const = 0;
    virtual QString programExe() const = 0;
    virtual int defaultLanguage() const { return 0; }
    virtual bool defaultShortcutCreate() const { return false; }
    virtual QString localizedString(const QString& key) const
    {
        Q_UNUSED(key)
        return {};
    }
    virtual bool hasCompleteFiles() const { return false; }
    virtual bool isMultiDisk() const { return false; }
    virtual quint64 requiredSize(bool complete) const = 0;
    virtual QString firstFileFolder() const { return {}; }
    virtual QString programFolderName() const { return {}; }

    // The tree of a component-choosing setup; a folder copy has none.
    std::shared_ptr<Vesk::ITreeNode> componentTree;
};

// The configuration of a folder-copy setup, read from "SetupCfg.cdf".
class CopySetupConfig : public ISetupConfig
{
public:
    // The file beside the wizard's program folder.
    static QString defaultFilePath();

    bool showLanguageSelection() const override;
    bool showAgreement() const override;
    QString defaultInstallDrive() const override;
    QString defaultInstallFolder() const override;
    int setupKind() const override { return 1; }
    QString programExe() const override;
    int defaultLanguage() const override;
    bool defaultShortcutCreate() const override;
    QString localizedString(const QString& key) const override;
    bool hasCompleteFiles() const override;
    bool isMultiDisk() const override;
    quint64 requiredSize(bool complete) const override;
    QString firstFileFolder() const override;
    QString programFolderName() const override;

    void readSetupConfigFile(const QString& path = defaultFilePath());
    // The disks of a setup type: 0 the Need part, 1 the Complete part, 2 both.
    QList<SetupDisk> diskList(int setupType) const;
    QString programRegName() const;
    QString exeShortcutName() const;
    QString programVersion() const;
    // A value of "Configs"; `present` tells whether the key is there at all.
    QString config(const QString& key, bool* present = nullptr) const;

    QMap<QString, QString> configs;
    QMap<QString, LocalizedText> strings;
    QList<ConfigDisk> disks;

private:
    bool flag(const QString& key, bool missing) const;
};

// Remembers a completed installation's folder in the user's "TmpPath.cdf".
void appendTmpPath(const QString& folder);
// Where appendTmpPath writes.
QString tmpPathFile();
// Takes the lines that match out of "TmpPath.cdf"; the file and its folder
// go when no line is left.
void removeTmpPaths(const std::function<bool(const QString&)>& matches);
