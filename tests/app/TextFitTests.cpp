// No text of the menu or the dashboard is cut off: both windows are laid out with their texts at
// their longest, in every shipped language, at their default and their smallest size, and every
// visible label must fit its room, wrap, or end in an ellipsis. Measured with each label's own
// font, so the test holds whichever fonts the machine has.

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTranslator>
#include <QVBoxLayout>

#include "Appearances.h"
#include "Dormiscope/dashboard/DashboardView.h"
#include "Dormiscope/dashboard/DashboardWindow.h"
#include "Dormiscope/dashboard/HolderRow.h"
#include "Dormiscope/dashboard/SideColumn.h"
#include "Dormiscope/menu/MenuContent.h"
#include "Dormiscope/views/TextLabel.h"
#include "FakeWorkspace.h"
#include "LongTexts.h"

using namespace Dormiscope;

namespace {

/// The application's texts and the numbers it formats itself in one shipped language, while the
/// value lives.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const QString& language) : saved_(QLocale()) {
        if (language == QLatin1String("de")) {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            if (translator_.load(QStringLiteral("Dormiscope_de"), QStringLiteral(":/i18n"))) {
                QCoreApplication::installTranslator(&translator_);
            }
        }
    }
    ~ScopedLanguage() {
        QCoreApplication::removeTranslator(&translator_);
        QLocale::setDefault(saved_);
    }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    QLocale saved_;
    QTranslator translator_;
};

icu::Locale coreLocale(const QString& language) {
    return language == QLatin1String("de") ? icu::Locale("de_DE") : icu::Locale("en_US");
}

/// Where `widget` sits under `root`, by class and object name.
QString path(const QWidget* widget, const QWidget* root) {
    QStringList parts;
    for (const QWidget* at = widget; at != nullptr && at != root; at = at->parentWidget()) {
        QString part = QString::fromLatin1(at->metaObject()->className());
        if (!at->objectName().isEmpty()) part += QLatin1Char('#') + at->objectName();
        parts.prepend(part);
    }
    return parts.join(QStringLiteral(" > "));
}

/// The words of a label as it draws them, and the font of the widest kind among them.
std::pair<QStringList, QFont> words(const QLabel& label) {
    QString plain = label.text();
    QFont font = label.font();
    if (label.textFormat() == Qt::RichText) {
        QTextDocument document;
        document.setHtml(plain);
        plain = document.toPlainText();
        // Some words are bold: measuring all of them bold errs on the safe side.
        font.setBold(true);
    }
    return {plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts), font};
}

/// Every visible label under `root` whose text is cut off, with why.
QStringList cutLabels(const QWidget& root) {
    QStringList cut;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&root) || label->text().isEmpty()) continue;
        const QString where = QStringLiteral("\"%1\" in %2").arg(label->text(), path(label, &root));
        const int room = label->contentsRect().width();
        const auto* own = qobject_cast<const TextLabel*>(label);
        if (own != nullptr && own->elides()) {
            // An eliding label cuts its text where it says so.
        } else if (label->wordWrap()) {
            const auto [list, font] = words(*label);
            const QFontMetrics metrics(font);
            // Our own wrapping labels break a word that is wider than a line; QLabel's do not.
            const bool breaksWords = own != nullptr && own->wraps();
            for (const QString& word : list) {
                if (!breaksWords && metrics.horizontalAdvance(word) > room) {
                    cut << QStringLiteral("%1: \"%2\" is wider than its %3 and cannot wrap")
                               .arg(where, word)
                               .arg(room);
                }
            }
            if (label->heightForWidth(label->width()) > label->height()) {
                cut << QStringLiteral("%1: its lines need %2 of height, it has %3")
                           .arg(where)
                           .arg(label->heightForWidth(label->width()))
                           .arg(label->height());
            }
        } else if (label->fontMetrics().horizontalAdvance(label->text()) > room) {
            cut << QStringLiteral("%1: %2 wide in %3, neither wraps nor elides")
                       .arg(where)
                       .arg(label->fontMetrics().horizontalAdvance(label->text()))
                       .arg(room);
        }
        // A label that fits its own rectangle is still cut where a parent ends before it does;
        // only a scroll area (from its viewport out) may end above or below it.
        bool scrolled = false;
        for (const QWidget* parent = label->parentWidget(); parent != nullptr;
             parent = parent == &root ? nullptr : parent->parentWidget()) {
            const QRect inParent(label->mapTo(parent, QPoint(0, 0)), label->size());
            scrolled = scrolled ||
                       qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) != nullptr;
            const bool across = inParent.left() >= 0 && inParent.right() <= parent->width() - 1;
            const bool down =
                scrolled || (inParent.top() >= 0 && inParent.bottom() <= parent->height() - 1);
            if (!across || !down) {
                cut << QStringLiteral("%1: reaches past the edge of %2")
                           .arg(where, parent == &root ? QStringLiteral("the window")
                                                       : path(parent, &root));
                break;
            }
        }
    }
    return cut;
}

/// A duration as the core writes it, in English and German: "16h 00m", "45m", "16 h 00 min",
/// "45 min". Each is one value, never broken between its number and its unit.
const QRegularExpression duration(
    QStringLiteral("-?\\d+ ?h -?\\d{2} ?m(in)?|-?\\d+ ?min|-?\\d+m\\b"));

/// Where the lines of a wrapping label start, as positions in its plain text.
QList<int> lineStarts(const QLabel& label) {
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(label.font());
    if (label.textFormat() == Qt::RichText) {
        document.setHtml(label.text());
    } else {
        document.setPlainText(label.text());
    }
    QTextOption option = document.defaultTextOption();
    const auto* own = qobject_cast<const TextLabel*>(&label);
    option.setWrapMode(own != nullptr ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                      : QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setTextWidth(label.contentsRect().width() - 2 * label.margin());
    // Lays the text out: its blocks have no lines before.
    document.documentLayout()->documentSize();
    QList<int> starts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int line = 0; line < layout->lineCount(); ++line) {
            starts << block.position() + layout->lineAt(line).textStart();
        }
    }
    return starts;
}

/// Every duration under `root` that a visible label breaks, between its number and its unit or
/// between its hours and its minutes, or cuts with "…".
QStringList brokenValues(const QWidget& root) {
    QStringList broken;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&root) || label->text().isEmpty()) continue;
        const QString where = QStringLiteral("in %1").arg(path(label, &root));
        const auto* own = qobject_cast<const TextLabel*>(label);
        // A value in a text cut with "…" is whole or not shown at all.
        if (own != nullptr && own->isElided()) {
            const QString shown = own->shownText();
            for (auto match = duration.globalMatch(label->text()); match.hasNext();) {
                const auto found = match.next();
                if (found.capturedStart() < shown.size() - 1 &&
                    !shown.startsWith(label->text().left(found.capturedEnd()))) {
                    broken << QStringLiteral("\"%1\" %2 shows as \"%3\"")
                                  .arg(label->text(), where, shown);
                }
            }
        }
        if (!label->wordWrap()) continue;
        QString text = label->text();
        if (label->textFormat() == Qt::RichText) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        const QList<int> starts = lineStarts(*label);
        for (auto match = duration.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            for (const int start : starts) {
                if (start > found.capturedStart() && start < found.capturedEnd()) {
                    broken << QStringLiteral("\"%1\" %2 breaks before \"%3\"")
                                  .arg(found.captured(), where,
                                       text.mid(start, found.capturedEnd() - start));
                }
            }
        }
    }
    return broken;
}

/// Every number of a visible holder row under `root` that its column cuts: a count, a time or a
/// share shows whole, where a name or its sources may end in "…".
QStringList cutNumbers(const QWidget& root) {
    QStringList cut;
    for (const HolderRow* row : root.findChildren<HolderRow*>()) {
        if (!row->isVisibleTo(&root)) continue;
        for (const HolderRow::Text number : {HolderRow::share, HolderRow::time, HolderRow::holds}) {
            const TextLine& line = row->text(number);
            if (line.isElided()) {
                cut << QStringLiteral("\"%1\" in the row of %2 shows as \"%3\" in its %4")
                           .arg(line.text(), row->accessibleName(), line.shownText())
                           .arg(line.frame().width());
            }
        }
    }
    return cut;
}

/// Runs the event loop until the layouts have settled.
void settle() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

}  // namespace

class TextFitTests : public QObject {
    Q_OBJECT

    DormiscopeTest::FakeWorkspace workspace_;

private slots:
    void initTestCase() { QApplication::setPalette(DormiscopeTest::lightAppearance()); }

    void menuTextsFit_data() {
        QTest::addColumn<QString>("language");
        QTest::addRow("English") << QStringLiteral("en");
        QTest::addRow("German") << QStringLiteral("de");
    }
    void menuTextsFit() {
        QFETCH(QString, language);
        ScopedLanguage scoped(language);
        MenuActions actions;
        actions.opened = [] {};
        // The login-item row shows its message and its link as well.
        actions.loginItemStatus = [] { return LoginItemStatus::requiresApproval; };
        // Hosted as the menu window hosts it: the window takes the content's size.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* content = new MenuContent(DormiscopeTest::longMenuLines(coreLocale(language)),
                                        actions, {}, workspace_);
        layout->addWidget(content);
        window.show();
        settle();
        QStringList cut = cutLabels(window) + brokenValues(window);
        if (content->layout()->minimumSize().width() > MenuContent::menuWidth) {
            cut << QStringLiteral("the menu needs %1 of width")
                       .arg(content->layout()->minimumSize().width());
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QCOMPARE(content->width(), MenuContent::menuWidth);
    }

    void dashboardTextsFit_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const auto& [name, language] :
             {std::pair("English", "en"), std::pair("German", "de")}) {
            QTest::addRow("%s, default size", name)
                << QString::fromLatin1(language) << DashboardWindow::defaultSize;
            QTest::addRow("%s, smallest size", name)
                << QString::fromLatin1(language) << DashboardView::minimumContentSize;
        }
    }
    void dashboardTextsFit() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        ScopedLanguage scoped(language);
        DashboardWindow window({[] {}, [] {}, [] {}, [] {}}, workspace_);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.setLines(DormiscopeTest::longDashboardLines(coreLocale(language)));
        window.resize(size);
        window.show();
        settle();
        auto* view = window.view();
        QCOMPARE(view->width(), std::max(size.width(), DashboardView::minimumContentSize.width()));
        auto* side = view->sideColumn();
        QStringList cut = cutLabels(window) + cutNumbers(window) + brokenValues(window);
        if (side->widget()->width() > side->viewport()->width()) {
            cut << QStringLiteral("the side column's content is %1 wide")
                       .arg(side->widget()->width());
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QCOMPARE(side->width(), DashboardView::sideColumnWidth);
    }
};

QTEST_MAIN(TextFitTests)
#include "TextFitTests.moc"
