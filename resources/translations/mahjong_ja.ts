<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
    <context>
        <name>DebugDialog</name>
        <message>
            <source>Debug</source>
            <translation>デバッグ</translation>
        </message>
        <message>
            <source>Reload css</source>
            <translation>CSS を再読み込み</translation>
        </message>
    </context>
    <context>
        <name>MahjongApplication</name>
        <message>
            <source>Error</source>
            <translation>エラー</translation>
        </message>
        <message>
            <source>%1
Please send the log file '%2' to %3 with a description of what happened.</source>
            <translation>%1
ログファイル「%2」を、何が起きたかの説明を添えて %3 へお送りください。</translation>
        </message>
        <message>
            <source>Invalid server data.
Refused with message: %1</source>
            <translation>サーバーのデータが不正です。
拒否の理由: %1</translation>
        </message>
        <message>
            <source>Internal error</source>
            <translation>内部エラー</translation>
        </message>
        <message>
            <source>Unhandled Runtime Error.
Error text: %1</source>
            <translation>処理されない実行時エラーです。
エラー内容: %1</translation>
        </message>
        <message>
            <source>Unhandled Runtime Error.</source>
            <translation>処理されない実行時エラーです。</translation>
        </message>
        <message>
            <source>Application Started</source>
            <translation>アプリケーションは起動済みです</translation>
        </message>
        <message>
            <source>The application is already started in another window!</source>
            <translation>アプリケーションはすでに別のウィンドウで起動しています！</translation>
        </message>
        <message numerus="yes">
            <source>%Ln day(s)</source>
            <translation>
                <numerusform>%Ln 日</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Lnh</source>
            <translation>
                <numerusform>%Ln 時間</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln min(s)</source>
            <translation>
                <numerusform>%Ln 分</numerusform>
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
            <translation>まもなく</translation>
        </message>
        <message>
            <source>%1</source>
            <comment>%1 - time to start</comment>
            <translation>あと %1</translation>
        </message>
    </context>
    <context>
        <name>PlaceholderWindow</name>
        <message>
            <source>This build starts, logs, styles itself and holds the single-instance lock.
The start-up sequence, the game connection and the lobby are not built yet.</source>
            <translation>このビルドは起動、ログ記録、スタイル適用を行い、多重起動防止ロックを保持します。
起動シーケンス、ゲーム接続、ロビーはまだ作られていません。</translation>
        </message>
    </context>
    <context>
        <name>TranslationsManager</name>
        <message>
            <source>English</source>
            <comment>Translated language name, i.e. for a german translation it would be "Deutsch".</comment>
            <translation>日本語</translation>
        </message>
    </context>
    <context>
        <name>Utils</name>
        <message>
            <source>N/A</source>
            <translation>なし</translation>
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
