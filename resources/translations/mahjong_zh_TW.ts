<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
    <context>
        <name>DebugDialog</name>
        <message>
            <source>Debug</source>
            <translation>偵錯</translation>
        </message>
        <message>
            <source>Reload css</source>
            <translation>重新載入 CSS</translation>
        </message>
    </context>
    <context>
        <name>MahjongApplication</name>
        <message>
            <source>Error</source>
            <translation>錯誤</translation>
        </message>
        <message>
            <source>%1
Please send the log file '%2' to %3 with a description of what happened.</source>
            <translation>%1
請將記錄檔「%2」連同問題經過的說明寄至 %3。</translation>
        </message>
        <message>
            <source>Invalid server data.
Refused with message: %1</source>
            <translation>伺服器資料無效。
拒絕原因：%1</translation>
        </message>
        <message>
            <source>Internal error</source>
            <translation>內部錯誤</translation>
        </message>
        <message>
            <source>Unhandled Runtime Error.
Error text: %1</source>
            <translation>未處理的執行階段錯誤。
錯誤內容：%1</translation>
        </message>
        <message>
            <source>Unhandled Runtime Error.</source>
            <translation>未處理的執行階段錯誤。</translation>
        </message>
        <message>
            <source>Application Started</source>
            <translation>程式已啟動</translation>
        </message>
        <message>
            <source>The application is already started in another window!</source>
            <translation>程式已在另一個視窗中執行！</translation>
        </message>
        <message numerus="yes">
            <source>%Ln day(s)</source>
            <translation>
                <numerusform>%Ln 天</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Lnh</source>
            <translation>
                <numerusform>%Ln 小時</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln min(s)</source>
            <translation>
                <numerusform>%Ln 分鐘</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln s</source>
            <translation>
                <numerusform>%Ln 秒</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 and %2</source>
            <comment>Days and hours</comment>
            <translation>%1 %2</translation>
        </message>
        <message>
            <source>%1 and %2</source>
            <comment>Hours and minutes</comment>
            <translation>%1 %2</translation>
        </message>
        <message>
            <source>%1 and %2</source>
            <comment>Minutes and seconds</comment>
            <translation>%1 %2</translation>
        </message>
        <message>
            <source>now</source>
            <translation>現在</translation>
        </message>
        <message>
            <source>%1</source>
            <comment>%1 - time to start</comment>
            <translation>還有 %1</translation>
        </message>
    </context>
    <context>
        <name>PlaceholderWindow</name>
        <message>
            <source>This build starts, logs, styles itself and holds the single-instance lock.
The start-up sequence, the game connection and the lobby are not built yet.</source>
            <translation>此版本會啟動、寫入記錄、套用樣式並持有單一執行個體鎖定。
啟動流程、遊戲連線和大廳尚未實作。</translation>
        </message>
    </context>
    <context>
        <name>TranslationsManager</name>
        <message>
            <source>English</source>
            <comment>Translated language name, i.e. for a german translation it would be "Deutsch".</comment>
            <translation>繁體中文</translation>
        </message>
    </context>
    <context>
        <name>Utils</name>
        <message>
            <source>N/A</source>
            <translation>無</translation>
        </message>
        <message>
            <source>...</source>
            <translation>…</translation>
        </message>
        <message>
            <source>&lt;undefined&gt;</source>
            <translation>&lt;未定義&gt;</translation>
        </message>
        <message>
            <source>...</source>
            <comment>the ellipsis character</comment>
            <translation>…</translation>
        </message>
    </context>
</TS>
