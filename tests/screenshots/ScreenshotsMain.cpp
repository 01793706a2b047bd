// dormiscope-screenshots <folder>: renders the application's windows for a fixture report and
// live status into PNG files in <folder>, in light and dark, in English and German, at twice the
// usual pixel density. Time zone and locale are pinned, so the pictures do not depend on the
// machine. Each window is one entry of `windows()`; a new window is one more entry.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QTranslator>
#include <QVBoxLayout>

#include "Appearances.h"
#include "Dormiscope/menu/MenuContent.h"
#include "FakeWorkspace.h"
#include "MenuFixtures.h"

namespace {

/// One language of the pictures.
struct Language {
    QString suffix;
    icu::Locale locale;
    QString translation;
};

/// One appearance of the pictures.
struct Appearance {
    QString name;
    QPalette palette;
};

/// A window to picture: its file name and how to build it in a locale.
struct Window {
    QString name;
    std::function<std::unique_ptr<QWidget>(const icu::Locale&)> make;
};

DormiscopeTest::FakeWorkspace workspace;

/// The menu window: its content on the desktop's window background, as the popup shows it.
std::unique_ptr<QWidget> menuWindow(const icu::Locale& locale) {
    auto live = DormiscopeTest::keptAwakeLive();
    live.sleepIsNever = true;
    auto lines = DormiscopeTest::fixtureLines(live, locale);
    Dormiscope::MenuActions actions;
    actions.opened = [] {};
    actions.loginItemStatus = [] { return Dormiscope::LoginItemStatus::notRegistered; };
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new Dormiscope::MenuContent(lines, actions, {}, workspace));
    return window;
}

std::vector<Window> windows() {
    return {{QStringLiteral("menu"), menuWindow}};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("TZ", "Europe/Berlin");
    qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dormiscope-screenshots <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make the folder %s\n", argv[1]);
        return 1;
    }
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));

    const std::vector<Language> languages{
        {QString(), icu::Locale("en_US"), QString()},
        {QStringLiteral("-de"), icu::Locale("de_DE"), QStringLiteral("Dormiscope_de")}};
    const std::vector<Appearance> appearances{
        {QStringLiteral("light"), DormiscopeTest::lightAppearance()},
        {QStringLiteral("dark"), DormiscopeTest::darkAppearance()}};

    int failures = 0;
    for (const Language& language : languages) {
        QTranslator translator;
        if (!language.translation.isEmpty()) {
            if (!translator.load(language.translation, QStringLiteral(":/i18n"))) return 1;
            QCoreApplication::installTranslator(&translator);
        }
        for (const Appearance& appearance : appearances) {
            QApplication::setPalette(appearance.palette);
            for (const Window& window : windows()) {
                const auto widget = window.make(language.locale);
                widget->show();
                QApplication::processEvents();
                const QString file =
                    folder.filePath(QStringLiteral("%1-%2%3.png")
                                        .arg(window.name, appearance.name, language.suffix));
                if (!widget->grab().save(file)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                    ++failures;
                }
            }
        }
        QCoreApplication::removeTranslator(&translator);
    }
    return failures == 0 ? 0 : 1;
}
