<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
    <context>
        <name>DebugDialog</name>
        <message>
            <source>Debug</source>
            <translation>Debug</translation>
        </message>
        <message>
            <source>Reload css</source>
            <translation>Reload css</translation>
        </message>
    </context>
    <context>
        <name>MahjongApplication</name>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>%1
Please send the log file '%2' to %3 with a description of what happened.</source>
            <translation>%1
Please send the log file '%2' to %3 with a description of what happened.</translation>
        </message>
        <message>
            <source>Invalid server data.
Refused with message: %1</source>
            <translation>Invalid server data.
Refused with message: %1</translation>
        </message>
        <message>
            <source>Internal error</source>
            <translation>Internal error</translation>
        </message>
        <message>
            <source>Unhandled Runtime Error.
Error text: %1</source>
            <translation>Unhandled Runtime Error.
Error text: %1</translation>
        </message>
        <message>
            <source>Unhandled Runtime Error.</source>
            <translation>Unhandled Runtime Error.</translation>
        </message>
        <message>
            <source>Application Started</source>
            <translation>Application Started</translation>
        </message>
        <message>
            <source>The application is already started in another window!</source>
            <translation>The application is already started in another window!</translation>
        </message>
        <message numerus="yes">
            <source>%Ln day(s)</source>
            <translation>
                <numerusform>%Ln day</numerusform>
                <numerusform>%Ln days</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Lnh</source>
            <translation>
                <numerusform>%Lnh</numerusform>
                <numerusform>%Lnh</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln min(s)</source>
            <translation>
                <numerusform>%Ln min</numerusform>
                <numerusform>%Ln min</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln s</source>
            <translation>
                <numerusform>%Ln s</numerusform>
                <numerusform>%Ln s</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 and %2</source>
            <comment>Days and hours</comment>
            <translation>%1 and %2</translation>
        </message>
        <message>
            <source>%1 and %2</source>
            <comment>Hours and minutes</comment>
            <translation>%1 and %2</translation>
        </message>
        <message>
            <source>%1 and %2</source>
            <comment>Minutes and seconds</comment>
            <translation>%1 and %2</translation>
        </message>
        <message>
            <source>now</source>
            <translation>now</translation>
        </message>
        <message>
            <source>%1</source>
            <comment>%1 - time to start</comment>
            <translation>%1</translation>
        </message>
    </context>
    <context>
        <name>PlaceholderWindow</name>
        <message>
            <source>This build starts, logs, styles itself and holds the single-instance lock.
The start-up sequence, the game connection and the lobby are not built yet.</source>
            <translation>This build starts, logs, styles itself and holds the single-instance lock.
The start-up sequence, the game connection and the lobby are not built yet.</translation>
        </message>
    </context>
    <context>
        <name>TranslationsManager</name>
        <message>
            <source>English</source>
            <comment>Translated language name, i.e. for a german translation it would be "Deutsch".</comment>
            <translation>English</translation>
        </message>
    </context>
    <context>
        <name>Utils</name>
        <message>
            <source>N/A</source>
            <translation>N/A</translation>
        </message>
        <message>
            <source>...</source>
            <translation>…</translation>
        </message>
        <message>
            <source>&lt;undefined&gt;</source>
            <translation>&lt;undefined&gt;</translation>
        </message>
        <message>
            <source>...</source>
            <comment>the ellipsis character</comment>
            <translation>…</translation>
        </message>
    </context>
</TS>
