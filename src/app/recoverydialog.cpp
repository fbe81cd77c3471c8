/*
 * Shows one row per recovered file, with a check box, and carries out the user's choice through
 * the two callbacks in Actions. The constructor builds the layout, then the list, then the
 * buttons, each relying on the one before. Each row stores its file's index in m_files, which the
 * restore and discard handlers read back to find the file. Handled rows are removed, and removing
 * the last one closes the dialog, which then deletes itself.
 */
#include "app/recoverydialog.h"

#include "aids/dialogframe.h"
#include "platform/messagebox.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels in addList and the strings returned by columns.
// FirstLineColumn also ends the loop that sizes the columns, so it has to stay last.
enum Column { DocumentColumn, WrittenColumn, SizeColumn, FirstLineColumn };
constexpr int kFirstLineCharacters = 40;
constexpr int kFileIndexRole = Qt::UserRole;

// Returns the text up to the first CR or LF, cut to 40 characters. The scan may take 41, one more
// than is shown, and that extra character reveals that the line is too long: a line of 50 stops at
// 41 and becomes 40 plus "…", while a line of exactly 40 is kept whole. Empty text, or text
// starting with a line break, gives an empty string.
QString firstLine(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && end <= kFirstLineCharacters && text.at(end) != u'\r' && text.at(end) != u'\n')
        ++end;
    QString line = text.left(end);
    if (line.size() > kFirstLineCharacters)
        line = line.left(kFirstLineCharacters) + QStringLiteral("…");
    return line;
}

QString documentName(const RecoveredFile &file)
{
    // Damage is tested before the record is touched, so a damaged file is named after its recovery
    // file on disk.
    if (file.isDamaged())
        return QStringLiteral("（破損）") + QFileInfo(file.filePath).fileName();
    QString name = file.record->path.isEmpty() ? file.record->caption : file.record->path;
    if (file.record->partOfFile())
        name += QStringLiteral("（先頭部分のみ）");
    return name;
}

QStringList columns(const RecoveredFile &file)
{
    // A damaged file shows its modification time and size in bytes; an intact one shows the time
    // in its record and its length in QChar units.
    const QDateTime written = file.isDamaged() ? file.fileModified : file.record->written;
    const QString when = written.toLocalTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    if (file.isDamaged())
        return {documentName(file), when, QStringLiteral("%1 バイト").arg(file.fileBytes),
                QStringLiteral("読み込めません")};
    return {documentName(file), when, QStringLiteral("%1 文字").arg(file.record->text.size()),
            firstLine(file.record->text)};
}

} // namespace

RecoveryDialog::RecoveryDialog(const QList<RecoveredFile> &files, Actions actions, MessageBoxService &messages,
                               QWidget *owner)
    : QDialog(owner), m_files(files), m_actions(std::move(actions)), m_messages(messages)
{
    setObjectName(QStringLiteral("frmRecovery"));
    setWindowTitle(QStringLiteral("文書の復元"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *message = new QLabel(QStringLiteral("前回 Mizuhane が終了したとき、保存されていない文書がありました。\n"
                                              "復元する文書にチェックを付けてください。"),
                               this);
    message->setObjectName(QStringLiteral("lblMessage"));
    layout->addWidget(message);
    addList(files);
    // A screen reader names the list and reads the explanation with it.
    m_list->setAccessibleName(QStringLiteral("保存されていない文書"));
    m_list->setAccessibleDescription(message->text());
    message->setBuddy(m_list);
    addButtons();
    DialogFrame::makeFixed(*this, DialogFrame::CloseBox::Hidden);
    DialogFrame::centreOnScreen(*this);
}

void RecoveryDialog::addList(const QList<RecoveredFile> &files)
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstDocuments"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("文書"), QStringLiteral("最終書き込み"), QStringLiteral("サイズ"),
                             QStringLiteral("先頭行")});
    for (int index = 0; index < files.size(); ++index) {
        auto *item = new QTreeWidgetItem(m_list, columns(files.at(index)));
        // The index refers to m_files, which never shrinks, so it still finds the right file after
        // other rows have been removed and row numbers have shifted.
        item->setData(DocumentColumn, kFileIndexRole, index);
        // A damaged file can only be discarded, so it is not checked for 復元.
        item->setCheckState(DocumentColumn, files.at(index).isDamaged() ? Qt::Unchecked : Qt::Checked);
        item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int column = DocumentColumn; column <= FirstLineColumn; ++column)
        m_list->resizeColumnToContents(column);
    // Wide enough for all columns plus 24 pixels, but a long path cannot push the minimum beyond
    // 120 average characters.
    m_list->setMinimumWidth(qMin(m_list->header()->length() + 24, fontMetrics().averageCharWidth() * 120));
    layout()->addWidget(m_list);
}

void RecoveryDialog::addButtons()
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    m_restore = DialogFrame::button(QStringLiteral("復元(&R)"), QStringLiteral("cmdRestore"), this);
    m_discard = DialogFrame::button(QStringLiteral("破棄(&D)"), QStringLiteral("cmdDiscard"), this);
    QPushButton *later = DialogFrame::button(QStringLiteral("後で(&L)"), QStringLiteral("cmdLater"), this);
    for (QPushButton *button : {m_restore, m_discard, later})
        row->addWidget(button);
    // The cast relies on the constructor having installed a QVBoxLayout on this dialog.
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    connect(m_restore, &QPushButton::clicked, this, &RecoveryDialog::restoreChecked);
    connect(m_discard, &QPushButton::clicked, this, &RecoveryDialog::discardChecked);
    connect(later, &QPushButton::clicked, this, &RecoveryDialog::close);
}

// Collects the items into a separate list before the callers delete any, because deleting rows
// while counting through the tree would skip some.
QList<QTreeWidgetItem *> RecoveryDialog::checkedItems() const
{
    QList<QTreeWidgetItem *> items;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_list->topLevelItem(row);
        if (item->checkState(DocumentColumn) == Qt::Checked)
            items.append(item);
    }
    return items;
}

void RecoveryDialog::restoreChecked()
{
    const auto items = checkedItems();
    for (QTreeWidgetItem *item : items) {
        const RecoveredFile &file = m_files.at(item->data(DocumentColumn, kFileIndexRole).toInt());
        // The user can still tick a damaged row; it is passed over here and stays in the list, so
        // the dialog remains open for it.
        if (file.isDamaged())
            continue;
        m_actions.restore(file);
        removeItem(item);
    }
}

void RecoveryDialog::discardChecked()
{
    const auto items = checkedItems();
    if (items.isEmpty())
        return;
    const QString question = QStringLiteral("チェックを付けた %1 件の文書を破棄しますか？\r\n"
                                            "破棄した文書は元に戻せません。")
                                 .arg(items.size());
    // Any answer but Yes leaves files, rows and check marks as they were.
    if (m_messages.show(question, QStringLiteral("破棄の確認"), MessageStyle::YesNoQuestion) != MessageAnswer::Yes)
        return;
    for (QTreeWidgetItem *item : items) {
        m_actions.discard(m_files.at(item->data(DocumentColumn, kFileIndexRole).toInt()));
        removeItem(item);
    }
}

void RecoveryDialog::removeItem(QTreeWidgetItem *item)
{
    // Deleting a QTreeWidgetItem also takes it out of its tree, so the count below already
    // excludes it.
    delete item;
    if (m_list->topLevelItemCount() == 0)
        close();
}
