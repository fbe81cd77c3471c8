#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Error number with which a common dialog reports a cancel when CancelError is set.
constexpr int kCancelError = 32755;

namespace FileDialogFlags {
constexpr int OverwritePrompt = 0x2;
constexpr int PathMustExist = 0x800;
}

// What one showing of a file dialog is asked to do.
struct FileDialogRequest
{
    QString qtFilter;       // Qt's filter syntax, entries separated by ";;"; shown without the patterns
    QString defaultSuffix;  // appended when the typed name has no extension (save dialogs only)
    QString initialName;    // the name remembered from the last showing
    bool overwritePrompt = false;
    bool pathMustExist = false;
    // A "文字コード" list beside the file name when not empty, with this entry chosen.
    QStringList encodingChoices;
    int encodingChoice = 0;
};

struct FileDialogAnswer
{
    QString path;
    int encodingChoice = 0; // the entry of the encoding list chosen
};

// The platform's open and save dialogs; std::nullopt means the user cancelled.
class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    virtual std::optional<FileDialogAnswer> showOpen(const FileDialogRequest &request) = 0;
    virtual std::optional<FileDialogAnswer> showSave(const FileDialogRequest &request) = 0;
};

class QtFileDialogs final : public FileDialogService
{
public:
    explicit QtFileDialogs(QWidget *owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget *owner) { m_owner = owner; }
    std::optional<FileDialogAnswer> showOpen(const FileDialogRequest &request) override;
    std::optional<FileDialogAnswer> showSave(const FileDialogRequest &request) override;

private:
    std::optional<FileDialogAnswer> show(const FileDialogRequest &request, bool save);
    QWidget *m_owner;
};

// The common dialog control of the frame (DLG, DLGFile): design settings, the file name
// it remembers between showings, and the cancel report.
class CommonFileDialog
{
public:
    // filter in the Windows form "description|pattern|description|pattern|".
    CommonFileDialog(FileDialogService &service, const QString &filter, const QString &defaultExt,
                     int flags);

    enum class Result { Chosen, Cancelled };
    Result ShowOpen();
    // offeredName, when given, is offered instead of the remembered name this once.
    Result ShowSave(const QString &offeredName = QString());

    QString FileName() const { return m_fileName; }

    // Offers an encoding list in the next showing only, with initial chosen; afterwards
    // EncodingChoice() is the entry the user left chosen.
    void offerEncodings(const QStringList &choices, int initial);
    int EncodingChoice() const { return m_encodingChoice; }

    // "a|*.a|b|*.b|" → "a (*.a);;b (*.b)", the same entries in the same order; *.* becomes
    // *, which matches names without a dot as the Windows pattern does.
    static QString toQtFilter(const QString &windowsFilter);

private:
    enum class Purpose { Open, Save };
    Result accept(const std::optional<FileDialogAnswer> &chosen);
    FileDialogRequest request(Purpose purpose, const QString &offeredName = QString()) const;

    FileDialogService &m_service;
    QString m_qtFilter;
    QString m_defaultExt;
    int m_flags;
    QString m_fileName;
    QStringList m_encodingChoices;
    int m_encodingChoice = 0;
};
