<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Dormiscope::DashboardWindow</name>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Read the power log again</source>
        <translation>Energieprotokoll erneut lesen</translation>
    </message>
</context>
<context>
    <name>Dormiscope::DayBlock</name>
    <message>
        <source>Last 24 hours</source>
        <translation>Letzte 24 Stunden</translation>
    </message>
</context>
<context>
    <name>Dormiscope::DayStepper</name>
    <message>
        <source>Previous day</source>
        <translation>Vorheriger Tag</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>Nächster Tag</translation>
    </message>
</context>
<context>
    <name>Dormiscope::HolderRow</name>
    <message>
        <source>%lld%</source>
        <translation>%lld %</translation>
    </message>
</context>
<context>
    <name>Dormiscope::LoginItemRow</name>
    <message>
        <source>Open at Login</source>
        <translation>Beim Anmelden öffnen</translation>
    </message>
    <message>
        <source>Open Login Items &amp; Extensions…</source>
        <translation>Anmeldeobjekte &amp; Erweiterungen öffnen…</translation>
    </message>
    <message>
        <source>Could not change this setting.</source>
        <translation>Diese Einstellung konnte nicht geändert werden.</translation>
    </message>
    <message>
        <source>Needs approval in System Settings.</source>
        <translation>Muss in den Systemeinstellungen erlaubt werden.</translation>
    </message>
</context>
<context>
    <name>Dormiscope::MenuContent</name>
    <message>
        <source>Open Dashboard…</source>
        <translation>Übersicht öffnen…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Updates suchen…</translation>
    </message>
    <message>
        <source>Quit Dormiscope</source>
        <translation>Dormiscope beenden</translation>
    </message>
</context>
<context>
    <name>Dormiscope::RightNowSection</name>
    <message>
        <source>Right now</source>
        <translation>Gerade jetzt</translation>
    </message>
</context>
<context>
    <name>Dormiscope::RowsThatFit</name>
    <message numerus="yes">
        <source>and %Ln more</source>
        <translation>
            <numerusform>und %Ln weiterer</numerusform>
            <numerusform>und %Ln weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Dormiscope::SideColumn</name>
    <message>
        <source>Things to check</source>
        <translation>Zu prüfen</translation>
    </message>
</context>
<context>
    <name>Dormiscope::StateStrip</name>
    <message>
        <source>Timeline of the last 24 hours</source>
        <translation>Zeitleiste der letzten 24 Stunden</translation>
    </message>
</context>
<context>
    <name>Dormiscope::SystemTray</name>
    <message>
        <source>Show Dormiscope</source>
        <translation>Dormiscope zeigen</translation>
    </message>
    <message>
        <source>Quit Dormiscope</source>
        <translation>Dormiscope beenden</translation>
    </message>
</context>
<context>
    <name>Dormiscope::TimelineCard</name>
    <message>
        <source>What kept it in dark wake</source>
        <translation>Was den Mac im Dark Wake hielt</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Aktivität</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Holds</source>
        <translation>Anzahl</translation>
    </message>
</context>
<context>
    <name>Dormiscope::TotalsGrid</name>
    <message>
        <source>Asleep</source>
        <translation>Ruhezustand</translation>
    </message>
    <message>
        <source>Dark wake</source>
        <translation>Dark Wake</translation>
    </message>
    <message>
        <source>Awake</source>
        <translation>Wach</translation>
    </message>
</context>
<context>
    <name>Dormiscope::WarningBox</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>LoginItem</name>
    <message>
        <source>Nothing could open the folder %1.</source>
        <translation>Kein Programm konnte den Ordner %1 öffnen.</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Dormiscope %1</source>
        <translation>Dormiscope %1</translation>
    </message>
    <message>
        <source>Updates of Dormiscope come with your system’s packages.</source>
        <translation>Updates von Dormiscope kommen mit den Paketen Ihres Systems.</translation>
    </message>
</context>
</TS>
