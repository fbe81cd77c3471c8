#include "about/form5.h"

#include "about/homepage.h"
#include "about/linklabel.h"
#include "platform/browser.h"
#include "platform/screenplacement.h"
#include "platform/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

const QColor dialogBackground(255, 224, 192);
const QColor linkColour(0, 0, 255);
const QString okButtonStyle = QStringLiteral(
    "QPushButton { background-color: rgb(255, 192, 128); color: black;"
    " border: 2px outset rgb(255, 192, 128); padding: 2px 8px; }"
    "QPushButton:focus { border-color: rgb(160, 96, 32); }"
    "QPushButton:pressed { border-style: inset; }");

// Faces that look like the designed ones, in order of likeness, for desktops without
// the Windows fonts; the style hint keeps the last resort a serif.
QFont designFont(const QStringList &families, qreal points, bool bold, bool italic)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont timesNewRoman(qreal points, bool bold = false, bool italic = false)
{
    static const QStringList families{QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                                      QStringLiteral("Tinos"), QStringLiteral("Nimbus Roman"),
                                      QStringLiteral("TeX Gyre Termes"), QStringLiteral("DejaVu Serif")};
    return designFont(families, points, bold, italic);
}

QFont msPMincho(qreal points, bool bold, bool italic)
{
    static const QStringList families{QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho"),
                                      QStringLiteral("IPAPMincho"), QStringLiteral("IPAexMincho"),
                                      QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Source Han Serif JP")};
    return designFont(families, points, bold, italic);
}

// Positions and sizes of the design, in twips from the top-left of the client area.
struct Placement
{
    const char *name;
    QRect twips;
    bool sizedToText;
};

const Placement placements[] = {
    {"Label1", {120, 120, 1455, 375}, false},    {"Label2", {1680, 240, 1305, 405}, true},
    {"Label5", {3120, 480, 975, 255}, false},    {"Label8", {480, 840, 975, 255}, false},
    {"Label3", {1680, 840, 3795, 225}, true},    {"Label7", {480, 1200, 615, 255}, false},
    {"Label6", {1680, 1200, 2295, 255}, false},  {"Command1", {2160, 1680, 1335, 375}, false},
};

const QSize clientTwips(5685, 2145);
constexpr int edgeTwips = 90;     // the design's narrowest margin, below OK
constexpr int spacingTwips = 120; // between controls moved apart
constexpr int addressLeftTwips = 1680; // where Label3 and Label6 start

} // namespace

Form5::Form5(BrowserService &browser, MessageBoxService &messages, const SettingsStore &settings,
             QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_browserService(browser), m_messages(messages), m_contact(MakerContact::read(settings))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("バージョン情報 -Mizuhane- Version1.27"));
    setModal(true);
    addLabel("Label1", QStringLiteral("TextEditor"), timesNewRoman(14.25, true, true));
    addLabel("Label2", QStringLiteral("-Mizuhane-"), msPMincho(20.25, true, true));
    addLabel("Label5", QStringLiteral("Version1.27"), timesNewRoman(9));
    addLabel("Label8", QStringLiteral("Homepage:"), timesNewRoman(9));
    LinkLabel *link = addLink();
    addLabel("Label7", QStringLiteral("E-mail:"), timesNewRoman(9));
    const QFont mailFont = timesNewRoman(9);
    addLabel("Label6", fitToScreen(m_contact.email, mailFont), mailFont);
    QPushButton *ok = addOkButton();
    applyColours(link, ok);
    layOut();
}

void Form5::addLabel(const char *name, const QString &text, const QFont &font)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
}

// An address too long for the screen is shortened in the middle; the tooltip of the
// link still gives it whole.
QString Form5::fitToScreen(const QString &text, const QFont &font) const
{
    const QScreen *shownOn = screen();
    if (!shownOn)
        return text;
    const int room = shownOn->availableGeometry().width() * 3 / 4
                     - Twips::toPixels(addressLeftTwips + edgeTwips, this);
    return QFontMetrics(font, this).elidedText(text, Qt::ElideMiddle, room);
}

LinkLabel *Form5::addLink()
{
    auto *link = new LinkLabel(this);
    link->setObjectName(QStringLiteral("Label3"));
    link->setFont(timesNewRoman(9.75, true));
    link->setAlignment(Qt::AlignCenter);
    link->setText(fitToScreen(m_contact.homepage, link->font()));
    link->setAccessibleName(m_contact.homepage);
    // Tooltips guess at markup; wrapping the escaped address keeps it literal.
    link->setToolTip(QStringLiteral("<qt>%1</qt>").arg(m_contact.homepage.toHtmlEscaped()));
    connect(link, &LinkLabel::clicked, this, &Form5::launchFromLink);
    return link;
}

QPushButton *Form5::addOkButton()
{
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    return ok;
}

void Form5::applyColours(QLabel *link, QPushButton *ok)
{
    // Dark desktop themes would otherwise give light text on the light background.
    QPalette dialog = palette();
    dialog.setColor(QPalette::Window, dialogBackground);
    dialog.setColor(QPalette::WindowText, Qt::black);
    setPalette(dialog);
    setAutoFillBackground(true);

    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::WindowText, linkColour);
    link->setPalette(linkPalette);

    // The style would shade and pale a palette colour; the design wants this one exactly,
    // raised like a classic button and sunken while pressed.
    ok->setStyleSheet(okButtonStyle);
}

void Form5::layOut()
{
    QList<const QWidget *> placed;
    for (const Placement &placement : placements) {
        auto *control = findChild<QWidget *>(QLatin1String(placement.name));
        place(control, placement.twips, placement.sizedToText);
        keepClear(control, placed);
        placed.append(control);
    }
    fitClientArea();
}

// A label sized to a text longer than the designed one (the program's name) must not run
// into the next control on its line: that control moves to the right.
void Form5::keepClear(QWidget *control, const QList<const QWidget *> &placed) const
{
    const int spacing = Twips::toPixels(spacingTwips, this);
    for (const QWidget *other : placed) {
        if (other->x() < control->x() && control->geometry().intersects(other->geometry()))
            control->move(other->geometry().right() + 1 + spacing, control->y());
    }
}

// Fallback faces can be wider than the designed ones: a control keeps its design size
// unless its text needs more, so nothing is clipped.
void Form5::place(QWidget *control, const QRect &twips, bool sizedToText) const
{
    QRect pixels = Twips::toPixels(twips.x(), twips.y(), twips.width(), twips.height(), this);
    const QSize needed = control->sizeHint();
    pixels.setSize(sizedToText ? needed : pixels.size().expandedTo(needed));
    control->setGeometry(pixels);
}

// Grows the client area around controls that outgrew the design, keeping OK centred.
void Form5::fitClientArea()
{
    const QSize design = Twips::toPixels(clientTwips.width(), clientTwips.height(), this);
    const QSize margin = Twips::toPixels(edgeTwips, edgeTwips, this);
    QSize client = design;
    auto *ok = findChild<QPushButton *>(QStringLiteral("Command1"));
    for (const QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        client = client.expandedTo(QSize(control->geometry().right(), control->geometry().bottom()) + margin);
    if (client.width() > design.width())
        ok->move((client.width() - ok->width()) / 2, ok->y());
    setFixedSize(client);
}

void Form5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
}

void Form5::launchFromLink()
{
    if (auto window = launchHomepage(m_browserService, m_messages, m_contact.homepage))
        m_browser = std::move(window);
}
