/*
 * Checks which interface languages the application ships and how it picks one from the user's list
 * of UI languages. The chosen language is the first entry that a shipped language matches, whether
 * written with a dash or an underscore or as another region of the same language, and English is
 * the fallback. Installing a translation reports false for English and for an unknown code. Once
 * German is installed, the menu built from the fixture lines shows German titles.
 */
#include <QTest>

#include "Dormiscope/app/AppLanguage.h"
#include "Dormiscope/menu/MenuContent.h"
#include "Dormiscope/menu/MenuRow.h"
#include "FakeWorkspace.h"
#include "MenuFixtures.h"

using namespace Dormiscope;

class AppLanguageTests : public QObject {
    Q_OBJECT

private slots:
    void shipsEnglishAndGerman();
    void firstShippedUiLanguageWins_data();
    void firstShippedUiLanguageWins();
    void englishNeedsNoTranslation();
    // Qt Test runs the slots in the order they are declared, so this installation of German into
    // the application comes after every other test here.
    void germanTranslatesTheMenu();
};

void AppLanguageTests::shipsEnglishAndGerman() {
    QCOMPARE(shippedLanguages(), (QStringList{"en", "de"}));
}

void AppLanguageTests::firstShippedUiLanguageWins_data() {
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QStringList>("shipped");
    QTest::addColumn<QString>("language");
    const QStringList shipped{"en", "de"};
    QTest::addRow("German first") << QStringList{"de-DE", "en-US"} << shipped << "de";
    // The list is walked in order: "fr-FR" matches no shipped language and is passed over, so the
    // next entry decides.
    QTest::addRow("German after an unshipped one") << QStringList{"fr-FR", "de"} << shipped << "de";
    QTest::addRow("English before German") << QStringList{"en-GB", "de-DE"} << shipped << "en";
    QTest::addRow("POSIX spelling") << QStringList{"de_AT"} << shipped << "de";
    // When no entry matches, and also when the list is empty, the answer is "en".
    QTest::addRow("none shipped") << QStringList{"fr-FR", "it"} << shipped << "en";
    QTest::addRow("no languages at all") << QStringList{} << shipped << "en";
    // "pt-PT" has no exact match, but the shipped "pt-BR" shares its language, so "pt-BR" is
    // picked over the fallback "en".
    QTest::addRow("a shipped regional variant")
        << QStringList{"pt-PT"} << QStringList{"en", "pt-BR"} << "pt-BR";
}

void AppLanguageTests::firstShippedUiLanguageWins() {
    QFETCH(QStringList, uiLanguages);
    QFETCH(QStringList, shipped);
    QFETCH(QString, language);
    QCOMPARE(appLanguage(uiLanguages, shipped), language);
}

void AppLanguageTests::englishNeedsNoTranslation() {
    // A false result is expected both for the language the strings are already in and for a code
    // with no translation.
    QVERIFY(!installTranslation(*QCoreApplication::instance(), QStringLiteral("en")));
    QVERIFY(!installTranslation(*QCoreApplication::instance(), QStringLiteral("xx")));
}

void AppLanguageTests::germanTranslatesTheMenu() {
    QVERIFY(installTranslation(*QCoreApplication::instance(), QStringLiteral("de")));
    DormiscopeTest::FakeWorkspace workspace;
    // The fixture lines are formatted for the de_DE locale, and the row titles come from the
    // translation installed just above.
    MenuContent content(
        DormiscopeTest::fixtureLines(DormiscopeTest::keptAwakeLive(), icu::Locale("de_DE")), {}, {},
        workspace);
    QStringList titles;
    for (auto* row : content.menuRows()) titles.append(row->text());
    QCOMPARE(titles,
             (QStringList{"Übersicht öffnen…", "Nach Updates suchen…", "Dormiscope beenden"}));
}

QTEST_MAIN(AppLanguageTests)
#include "AppLanguageTests.moc"
