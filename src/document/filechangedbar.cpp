#include "document/filechangedbar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The bar names the file, whose folder the window's caption already shows: a whole path
// wraps the notice past the height a small document window can give it.
QString announcement(const QString &path, FileChangedBar::Change change)
{
    const QString name = QFileInfo(path).fileName();
    switch (change) {
    case FileChangedBar::Change::Changed:
        return QStringLiteral("「%1」は、ほかのプログラムによって変更されました。").arg(name);
    case FileChangedBar::Change::Replaced:
        return QStringLiteral("「%1」は、ほかのプログラムによって置き換えられました。").arg(name);
    case FileChangedBar::Change::Deleted:
        return QStringLiteral("「%1」は、ほかのプログラムによって削除されました。この文書を閉じる前に保存してください。")
            .arg(name);
    }
    return QString();
}

QPushButton *barButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A click answers without pulling the keyboard away from the text.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FileChangedBar::FileChangedBar(QWidget *parent)
    : QFrame(parent), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("FileChangedBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    m_text->setObjectName(QStringLiteral("lblFileChanged"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_reload = barButton(QStringLiteral("cmdReload"), QStringLiteral("読み込み直す"), this);
    QPushButton *keep = barButton(QStringLiteral("cmdKeep"), QStringLiteral("このまま"), this);
    // The notice takes the whole width above its buttons: beside them, in a document window
    // of its first size, a path wraps into a column taller than the bar is given.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addWidget(m_text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_reload);
    buttons->addWidget(keep);
    layout->addLayout(buttons);
    connect(m_reload, &QPushButton::clicked, this, &FileChangedBar::reloadClicked);
    connect(keep, &QPushButton::clicked, this, &FileChangedBar::keepClicked);
    hide();
}

void FileChangedBar::announce(const QString &path, Change change)
{
    m_text->setText(announcement(path, change));
    m_text->setToolTip(path);
    m_reload->setVisible(change != Change::Deleted);
    show();
}
