<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Dormiscope::DayBlock</name>
    <message>
        <source>Last 24 hours</source>
        <translation>Letzte 24 Stunden</translation>
    </message>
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
    <name>Dormiscope::WarningBox</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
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
