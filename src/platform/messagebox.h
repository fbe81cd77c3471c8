#pragma once

#include <QString>

class QWidget;

// The modal message of the Windows design: a text, a title and a numeric style,
// answered with a numeric button code. Only the styles and answers below are used.
namespace MessageStyle {
constexpr int Ok = 0;
constexpr int YesNoCancelQuestion = 35;
constexpr int Information = 64;
constexpr int Warning = 48;
// Added to a style: the buttons, and which of them is the default (the first when neither
// is given), as the Windows flags have it.
constexpr int YesNoButtons = 4;
constexpr int SecondButtonDefault = 256;
constexpr int ThirdButtonDefault = 512;
// A question whose safe answer, the one Enter gives, writes nothing.
constexpr int YesNoCancelQuestionCancelDefault = YesNoCancelQuestion + ThirdButtonDefault;
constexpr int YesNoWarningNoDefault = YesNoButtons + Warning + SecondButtonDefault;
constexpr int YesNoQuestion = YesNoButtons + 32 + SecondButtonDefault; // for questions about losing data
// Whether the style offers more than an OK button.
constexpr bool asksQuestion(int style) { return (style & 0x0F) != 0; }
}

namespace MessageAnswer {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
}

// The title a message box shows when the caller gives none.
inline const QString &applicationTitle()
{
    static const QString title = QStringLiteral("Mizuhane");
    return title;
}

class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    // Shows the message modally and returns the MessageAnswer of the button pressed.
    // An empty title shows applicationTitle().
    virtual int show(const QString &text, const QString &title, int style) = 0;
};

class QtMessageBox final : public MessageBoxService
{
public:
    explicit QtMessageBox(QWidget *owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget *owner) { m_owner = owner; }
    int show(const QString &text, const QString &title, int style) override;

private:
    QWidget *m_owner;
};
