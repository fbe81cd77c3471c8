#include "document/filechangedbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString announcement(const QString &path, FileChangedBar::Change change)
{
    switch (change) {
    case FileChangedBar::Change::Changed:
        return QStringLiteral("「%1」は、ほかのプログラムによって変更されました。").arg(path);
    case FileChangedBar::Change::Replaced:
        return QStringLiteral("「%1」は、ほかのプログラムによって置き換えられました。").arg(path);
    case FileChangedBar::Change::Deleted:
        return QStringLiteral("「%1」は、ほかのプログラムによって削除されました。この文書を閉じる前に保存してください。")
            .arg(path);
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
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_reload);
    layout->addWidget(keep);
    connect(m_reload, &QPushButton::clicked, this, &FileChangedBar::reloadClicked);
    connect(keep, &QPushButton::clicked, this, &FileChangedBar::keepClicked);
    hide();
}

void FileChangedBar::announce(const QString &path, Change change)
{
    m_text->setText(announcement(path, change));
    m_reload->setVisible(change != Change::Deleted);
    show();
}
