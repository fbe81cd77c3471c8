#include "platform/filedialog.h"

#include "platform/filenames.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QListWidget>
#include <QStringList>
#include <QTreeView>

namespace {

// The encoding list below the file type list. Qt's own dialog is needed for it: a
// desktop's native dialog takes no extra controls.
QComboBox *addEncodingList(QFileDialog &dialog, const FileDialogRequest &request)
{
    // Qt's own dialog lays its controls out in a grid; with no layout, or one of another kind,
    // this is null and the dialog goes without the list.
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (request.encodingChoices.isEmpty() || !grid)
        return nullptr;
    // The dialog, as parent, deletes the label and the list, so the returned pointer is good only
    // while the dialog lives.
    auto *label = new QLabel(QStringLiteral("文字コード(&E):"), &dialog);
    auto *list = new QComboBox(&dialog);
    label->setObjectName(QStringLiteral("lblEncoding"));
    list->setObjectName(QStringLiteral("cboEncoding"));
    label->setBuddy(list);
    list->addItems(request.encodingChoices);
    list->setCurrentIndex(request.encodingChoice);
    // Read once: adding the label makes rowCount() grow, which would put the list one row lower.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(list, row, 1);
    return list;
}

// Qt's own dialog opens too narrow for its detail view: サイズ, タイプ and 更新日 were cut.
// The name takes the room left after them. (A desktop's native dialog has no such view.)
void fitDetailColumns(QFileDialog &dialog)
{
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return;
    QHeaderView *header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const QFontMetrics metrics = dialog.fontMetrics();
    QSize size = dialog.sizeHint().expandedTo(QSize(125 * metrics.averageCharWidth(), 28 * metrics.height()));
    if (const QScreen *screen = dialog.screen())
        size = size.boundedTo(screen->availableSize());
    dialog.resize(size);
}

// The files of the folder shown that Qt's list leaves out (names with bytes that are no
// UTF-8), below the other controls, their names with those bytes marked. Activating one
// chooses it.
class UnlistedFiles : public QObject
{
public:
    explicit UnlistedFiles(QFileDialog &dialog) : m_dialog(dialog)
    {
        auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
        if (!grid)
            return;
        m_label = new QLabel(QStringLiteral("名前に UTF-8 でないバイトを含むファイル(&B):"), &dialog);
        m_list = new QListWidget(&dialog);
        m_label->setObjectName(QStringLiteral("lblUnlistedFiles"));
        m_list->setObjectName(QStringLiteral("lstUnlistedFiles"));
        m_label->setBuddy(m_list);
        const int row = grid->rowCount();
        grid->addWidget(m_label, row, 0);
        grid->addWidget(m_list, row, 1);
        connect(&dialog, &QFileDialog::directoryEntered, this, &UnlistedFiles::show);
        connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
            m_chosen = item->data(Qt::UserRole).toString();
            static_cast<QDialog &>(m_dialog).done(QDialog::Accepted);
        });
        show(dialog.directory().absolutePath());
    }

    QString chosen() const { return m_chosen; }

private:
    void show(const QString &folder)
    {
        m_list->clear();
        for (const QString &name : FileNames::unconvertibleNames(folder)) {
            auto *item = new QListWidgetItem(FileNames::displayed(name), m_list);
            item->setData(Qt::UserRole, QDir(folder).filePath(name));
        }
        m_label->setVisible(m_list->count() > 0);
        m_list->setVisible(m_list->count() > 0);
    }

    QFileDialog &m_dialog;
    QLabel *m_label = nullptr;
    QListWidget *m_list = nullptr;
    QString m_chosen;
};

} // namespace

std::optional<FileDialogAnswer> QtFileDialogs::showOpen(const FileDialogRequest &request)
{
    return show(request, false);
}

std::optional<FileDialogAnswer> QtFileDialogs::showSave(const FileDialogRequest &request)
{
    return show(request, true);
}

std::optional<FileDialogAnswer> QtFileDialogs::show(const FileDialogRequest &request, bool save)
{
    QFileDialog dialog(m_owner);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The file-must-exist flag is not set: the open dialog accepts any name too.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.qtFilter.split(QStringLiteral(";;")));
    // The descriptions name their patterns already; Qt would show each a second time.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
    if (!request.encodingChoices.isEmpty())
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QComboBox *encodings = addEncodingList(dialog, request);
    fitDetailColumns(dialog);
    std::optional<UnlistedFiles> unlisted;
    if (!save)
        unlisted.emplace(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const int encoding = encodings ? encodings->currentIndex() : request.encodingChoice;
    if (unlisted && !unlisted->chosen().isEmpty())
        return FileDialogAnswer{unlisted->chosen(), encoding};
    if (dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileDialogAnswer{dialog.selectedFiles().constFirst(), encoding};
}

CommonFileDialog::CommonFileDialog(FileDialogService &service, const QString &filter,
                                   const QString &defaultExt, int flags)
    : m_service(service), m_qtFilter(toQtFilter(filter)), m_defaultExt(defaultExt), m_flags(flags)
{
}

QString CommonFileDialog::toQtFilter(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            continue;
        // On Windows *.* matches a name without a dot too; in Qt only * does.
        const QString pattern = parts[i + 1] == u"*.*" ? QStringLiteral("*") : parts[i + 1];
        entries << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

FileDialogRequest CommonFileDialog::request(Purpose purpose, const QString &offeredName) const
{
    FileDialogRequest r;
    r.qtFilter = m_qtFilter;
    // The default extension names a new file; a name typed to open is taken as typed, so
    // that files without an extension (README) can be opened by name.
    if (purpose == Purpose::Save)
        r.defaultSuffix = m_defaultExt;
    r.initialName = offeredName.isEmpty() ? m_fileName : offeredName;
    r.overwritePrompt = m_flags & FileDialogFlags::OverwritePrompt;
    r.pathMustExist = m_flags & FileDialogFlags::PathMustExist;
    r.encodingChoices = m_encodingChoices;
    r.encodingChoice = m_encodingChoice;
    return r;
}

void CommonFileDialog::offerEncodings(const QStringList &choices, int initial)
{
    m_encodingChoices = choices;
    m_encodingChoice = initial;
}

CommonFileDialog::Result CommonFileDialog::accept(const std::optional<FileDialogAnswer> &chosen)
{
    // Cleared before the cancel check, so that a cancelled showing uses up the offer too.
    m_encodingChoices.clear();
    // A cancel leaves the remembered name and the encoding choice as they were before the showing.
    if (!chosen || chosen->path.isEmpty())
        return Result::Cancelled;
    m_fileName = chosen->path;
    m_encodingChoice = chosen->encodingChoice;
    return Result::Chosen;
}

CommonFileDialog::Result CommonFileDialog::ShowOpen()
{
    return accept(m_service.showOpen(request(Purpose::Open)));
}

CommonFileDialog::Result CommonFileDialog::ShowSave(const QString &offeredName)
{
    return accept(m_service.showSave(request(Purpose::Save, offeredName)));
}
