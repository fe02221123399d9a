<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
    <context>
        <name>AvatarDialog</name>
        <message>
            <source>Choose avatar</source>
            <translation>アバターを選択</translation>
        </message>
        <message>
            <source>Avatar images can only be 64x64 pixels (will be scaled down if larger)</source>
            <translation>アバター画像は 64×64 ピクセルまでです（大きい画像は縮小されます）</translation>
        </message>
        <message>
            <source>Custom...</source>
            <translation>カスタム...</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Failed to change avatar</source>
            <translation>アバターを変更できませんでした</translation>
        </message>
        <message>
            <source>Locate Avatar Image</source>
            <translation>アバター画像を選択</translation>
        </message>
        <message>
            <source>Image files</source>
            <translation>画像ファイル</translation>
        </message>
        <message>
            <source>The file %1 is unreadable</source>
            <translation>ファイル %1 を読み込めません</translation>
        </message>
        <message>
            <source>The file %1 is an invalid image</source>
            <translation>ファイル %1 は有効な画像ではありません</translation>
        </message>
    </context>
    <context>
        <name>ChatOutputWidget</name>
        <message>
            <source>(%1)</source>
            <translation>(%1)</translation>
        </message>
        <message>
            <source>%1 %2: %3</source>
            <translation>%1 %2: %3</translation>
        </message>
    </context>
    <context>
        <name>ChatWindow</name>
        <message>
            <source>Send</source>
            <translation>送信</translation>
        </message>
        <message>
            <source>Manager chat</source>
            <translation>マネージャーとのチャット</translation>
        </message>
        <message>
            <source>Not connected</source>
            <translation>接続されていません</translation>
        </message>
        <message>
            <source>No player database</source>
            <translation>プレイヤーデータベースがありません</translation>
        </message>
    </context>
    <context>
        <name>ComingEventPopup</name>
        <message>
            <source>Server will go down for maintenance in %1</source>
            <translation>サーバーメンテナンスまで %1</translation>
        </message>
        <message>
            <source>You are registered for tournament starting in %1</source>
            <translation>参加登録済みのトーナメント開始まで %1</translation>
        </message>
        <message>
            <source>Next tournament round starts in %1</source>
            <translation>トーナメント次のラウンド開始まで %1</translation>
        </message>
        <message>
            <source>Current tournament round ends in %1</source>
            <translation>現在のラウンド終了まで %1</translation>
        </message>
    </context>
    <context>
        <name>ComingTournamentsWidget</name>
        <message>
            <source>Upcoming tournaments</source>
            <translation>まもなく始まるトーナメント</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>登録</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>登録解除</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>詳細</translation>
        </message>
    </context>
    <context>
        <name>CompactCityView</name>
        <message>
            <source>Remaining tiles</source>
            <translation>残り牌</translation>
        </message>
    </context>
    <context>
        <name>CompactTableItem</name>
        <message>
            <source>Rules:</source>
            <translation>ルール:</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>速度:</translation>
        </message>
        <message>
            <source>Buy-in:</source>
            <translation>参加費:</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>最大獲得:</translation>
        </message>
        <message>
            <source>Players:</source>
            <translation>プレイヤー:</translation>
        </message>
    </context>
    <context>
        <name>ConcealedActionDialog</name>
        <message>
            <source>Riichi</source>
            <translation>リーチ</translation>
        </message>
        <message>
            <source>Kong</source>
            <translation>カン</translation>
        </message>
        <message>
            <source>Pong to kong</source>
            <translation>加槓</translation>
        </message>
        <message>
            <source>Replace flower</source>
            <translation>花牌を補充</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
    </context>
    <context>
        <name>ConferenceView</name>
        <message>
            <source>Send</source>
            <translation>送信</translation>
        </message>
    </context>
    <context>
        <name>ConferenceWidget</name>
        <message>
            <source>Not connected</source>
            <translation>接続されていません</translation>
        </message>
        <message>
            <source>Lobby chat unavailable</source>
            <translation>ロビーチャットは利用できません</translation>
        </message>
        <message>
            <source>Table chat only available to players</source>
            <translation>テーブルチャットはプレイヤーのみ利用できます</translation>
        </message>
        <message>
            <source>No error</source>
            <translation>エラーはありません</translation>
        </message>
        <message>
            <source>Undefined error</source>
            <translation>不明なエラー</translation>
        </message>
        <message>
            <source>You've been banned from this room</source>
            <translation>このルームから追放されています</translation>
        </message>
        <message>
            <source>The room is password protected</source>
            <translation>このルームはパスワードで保護されています</translation>
        </message>
        <message>
            <source>This is a members only room</source>
            <translation>このルームはメンバー専用です</translation>
        </message>
        <message>
            <source>Your nickname is already in use in this room</source>
            <translation>このニックネームはこのルームで既に使われています</translation>
        </message>
        <message>
            <source>The room is full</source>
            <translation>ルームは満員です</translation>
        </message>
        <message>
            <source>The room is locked</source>
            <translation>ルームはロックされています</translation>
        </message>
        <message>
            <source>The room doesn't exist</source>
            <translation>ルームが存在しません</translation>
        </message>
        <message>
            <source>%1 joined the chat</source>
            <translation>%1 がチャットに参加しました</translation>
        </message>
        <message>
            <source>%1 left the chat</source>
            <translation>%1 がチャットから退出しました</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat</source>
            <translation>%1 はチャットから追放されました</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat</source>
            <translation>%1 はチャットから退出させられました</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat due to %2</source>
            <translation>%1 は %2 のためチャットから追放されました</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat due to %2</source>
            <translation>%1 は %2 のためチャットから退出させられました</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat by %2</source>
            <translation>%1 は %2 によりチャットから追放されました</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat by %2</source>
            <translation>%1 は %2 によりチャットから退出させられました</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat by %2 due to %3</source>
            <translation>%1 は %3 のため %2 によりチャットから追放されました</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat by %2 due to %3</source>
            <translation>%1 は %3 のため %2 によりチャットから退出させられました</translation>
        </message>
    </context>
    <context>
        <name>ConnectionManager</name>
        <message>
            <source>Unable to establish secure connection to server</source>
            <translation>サーバーとの安全な接続を確立できません</translation>
        </message>
        <message>
            <source>Connection to port %1 on host %2 refused, retry?</source>
            <translation>ホスト %2 のポート %1 への接続が拒否されました。再試行しますか？</translation>
        </message>
        <message>
            <source>Host %1 not found, retry?</source>
            <translation>ホスト %1 が見つかりません。再試行しますか？</translation>
        </message>
        <message>
            <source>Network error</source>
            <translation>ネットワークエラー</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>失敗</translation>
        </message>
        <message>
            <source>Denied</source>
            <translation>拒否されました</translation>
        </message>
        <message>
            <source>Already Seated</source>
            <translation>すでに着席しています</translation>
        </message>
        <message>
            <source>Plain string</source>
            <translation>プレーンテキスト</translation>
        </message>
        <message>
            <source>Forbidden</source>
            <translation>禁止されています</translation>
        </message>
        <message>
            <source>User name already in use</source>
            <translation>このユーザー名は既に使用されています</translation>
        </message>
        <message>
            <source>User name invalid</source>
            <translation>ユーザー名が無効です</translation>
        </message>
        <message>
            <source>Password invalid</source>
            <translation>パスワードが無効です</translation>
        </message>
        <message>
            <source>Email already in use</source>
            <translation>このメールアドレスは既に使用されています</translation>
        </message>
        <message>
            <source>Email invalid</source>
            <translation>メールアドレスが無効です</translation>
        </message>
        <message>
            <source>Screen name already taken</source>
            <translation>このスクリーンネームは既に使われています</translation>
        </message>
        <message>
            <source>You have already chosen a screen name</source>
            <translation>スクリーンネームは既に選択済みです</translation>
        </message>
        <message>
            <source>Invalid screen name</source>
            <translation>スクリーンネームが無効です</translation>
        </message>
        <message>
            <source>Too long or too short screen name</source>
            <translation>スクリーンネームが長すぎるか短すぎます</translation>
        </message>
        <message>
            <source>Screen name not found</source>
            <translation>スクリーンネームが見つかりません</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Not registered</source>
            <translation>登録されていません</translation>
        </message>
        <message>
            <source>Tournament finished</source>
            <translation>トーナメントは終了しました</translation>
        </message>
        <message>
            <source>Registration not closed</source>
            <translation>登録受付はまだ締め切られていません</translation>
        </message>
        <message>
            <source>Invalid state</source>
            <translation>無効な状態です</translation>
        </message>
        <message>
            <source>The request could not be sent.</source>
            <translation>リクエストを送信できませんでした。</translation>
        </message>
        <message>
            <source>The server's certificate does not match the host name %1.</source>
            <extracomment>%1 is the host name the client connected to</extracomment>
            <translation>サーバーの証明書がホスト名 %1 と一致しません。</translation>
        </message>
        <message>
            <source>The server's certificate is not trusted.</source>
            <translation>サーバーの証明書は信頼されていません。</translation>
        </message>
        <message>
            <source>The server's certificate has expired.</source>
            <translation>サーバーの証明書の有効期限が切れています。</translation>
        </message>
    </context>
    <context>
        <name>CreateUserForm</name>
        <message>
            <source>Create New User</source>
            <translation>新規ユーザー作成</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>ユーザー名</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>メールアドレス</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>パスワード</translation>
        </message>
        <message>
            <source>Repeat Password</source>
            <translation>パスワード（確認）</translation>
        </message>
        <message>
            <source>Create User</source>
            <translation>ユーザー作成</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
    </context>
    <context>
        <name>CreateUserWindow</name>
        <message>
            <source>User name</source>
            <translation>ユーザー名</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>パスワード</translation>
        </message>
        <message>
            <source>I'm over %L1 years old</source>
            <translation>%L1 歳以上です</translation>
        </message>
        <message>
            <source>I accept the &lt;a style="%1" href="about:blank"&gt;terms and conditions&lt;/a&gt;</source>
            <translation>&lt;a style="%1" href="about:blank"&gt;利用規約&lt;/a&gt;に同意します</translation>
        </message>
        <message>
            <source>User name must contain between %1 and %2 characters</source>
            <translation>ユーザー名は %1 文字以上 %2 文字以下にしてください</translation>
        </message>
        <message>
            <source>Password must contain between %1 and %2 characters</source>
            <translation>パスワードは %1 文字以上 %2 文字以下にしてください</translation>
        </message>
        <message>
            <source>Repeated password doesn't match</source>
            <translation>確認用パスワードが一致しません</translation>
        </message>
        <message>
            <source>Register User</source>
            <translation>ユーザー登録</translation>
        </message>
        <message>
            <source>Your account has been created. Please activate it with the link in the email we sent you, then log in.</source>
            <translation>アカウントを作成しました。お送りしたメールのリンクから有効化してから、ログインしてください。</translation>
        </message>
    </context>
    <context>
        <name>DebugDialog</name>
        <message>
            <source>Reload css</source>
            <translation>CSS を再読み込み</translation>
        </message>
        <message>
            <source>Debug info</source>
            <translation>デバッグ情報</translation>
        </message>
        <message>
            <source>Ping</source>
            <translation>Ping</translation>
        </message>
        <message>
            <source>Network</source>
            <translation>ネットワーク</translation>
        </message>
        <message>
            <source>Game:</source>
            <translation>ゲーム:</translation>
        </message>
        <message>
            <source>Css</source>
            <translation>CSS</translation>
        </message>
        <message>
            <source>rx: %1 b/s</source>
            <translation>受信: %1 b/s</translation>
        </message>
        <message>
            <source>tx: %1 b/s</source>
            <translation>送信: %1 b/s</translation>
        </message>
        <message>
            <source>%1ms (min %2, max %3, mean %4)</source>
            <translation>%1 ms（最小 %2、最大 %3、平均 %4）</translation>
        </message>
    </context>
    <context>
        <name>EmbeddedBrowser</name>
        <message>
            <source>Secure connection</source>
            <translation>安全な接続</translation>
        </message>
        <message>
            <source>Insecure connection</source>
            <translation>安全でない接続</translation>
        </message>
    </context>
    <context>
        <name>EmptySeatWidget</name>
        <message>
            <source>Waiting for player</source>
            <translation>プレイヤーを待っています</translation>
        </message>
    </context>
    <context>
        <name>FriendDetailView</name>
        <message>
            <source>Message</source>
            <translation>メッセージ</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Player is seated at:</source>
            <translation>着席中のテーブル:</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>参加</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>観戦</translation>
        </message>
        <message>
            <source>Friend Details</source>
            <translation>フレンドの詳細</translation>
        </message>
    </context>
    <context>
        <name>FriendDetailWindow</name>
        <message>
            <source>%1 with status "%2"</source>
            <comment>%1 is availability type, %2 is user status message</comment>
            <translation>%1（ステータス「%2」）</translation>
        </message>
        <message>
            <source>Friend details for %1</source>
            <translation>%1 の詳細</translation>
        </message>
    </context>
    <context>
        <name>FriendSearchView</name>
        <message>
            <source>Friend search results</source>
            <translation>友達検索の結果</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>検索</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>友達に追加</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>閉じる</translation>
        </message>
    </context>
    <context>
        <name>FriendSearchWindow</name>
        <message>
            <source>User</source>
            <translation>ユーザー</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>友達に追加</translation>
        </message>
        <message>
            <source>Add item to friends list</source>
            <translation>友達リストに追加します</translation>
        </message>
        <message>
            <source>Search error</source>
            <translation>検索エラー</translation>
        </message>
        <message numerus="yes">
            <source>%Ln user(s) found</source>
            <translation>
                <numerusform>%Ln 人のユーザーが見つかりました</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>FriendsRosterModel</name>
        <message>
            <source>offline</source>
            <translation>オフライン</translation>
        </message>
        <message>
            <source>online</source>
            <translation>オンライン</translation>
        </message>
        <message>
            <source>away</source>
            <translation>離席中</translation>
        </message>
        <message>
            <source>talkative</source>
            <translation>話し中</translation>
        </message>
        <message>
            <source>busy</source>
            <translation>取り込み中</translation>
        </message>
        <message>
            <source>&lt;unknown availability&gt;</source>
            <translation>&lt;不明な状態&gt;</translation>
        </message>
        <message>
            <source>%1 is %2 with status "%3"</source>
            <comment>%1 is friend name, %2 is availability type, %3 is user status message</comment>
            <translation>%1 は%2です（ステータス「%3」）</translation>
        </message>
        <message>
            <source>%1 is %2</source>
            <comment>%1 is friend name, %2 is availability type</comment>
            <translation>%1 は%2です</translation>
        </message>
    </context>
    <context>
        <name>FriendsView</name>
        <message>
            <source>Add friends and see when they are online!</source>
            <translation>フレンドを追加して、オンラインかどうか確認しましょう！</translation>
        </message>
        <message>
            <source>Friends</source>
            <translation>フレンド</translation>
        </message>
        <message>
            <source>Friend Details</source>
            <translation>フレンドの詳細</translation>
        </message>
        <message>
            <source>Find friend</source>
            <translation>フレンドを探す</translation>
        </message>
    </context>
    <context>
        <name>FriendsWindow</name>
        <message>
            <source>Remove</source>
            <translation>削除</translation>
        </message>
        <message>
            <source>Remove user from list</source>
            <translation>ユーザーをリストから削除</translation>
        </message>
        <message>
            <source>You cannot add yourself to your friends.</source>
            <translation>自分自身を友達に追加することはできません。</translation>
        </message>
        <message>
            <source>%1 is already in your friends list.</source>
            <extracomment>%1 is the friend's screen name</extracomment>
            <translation>%1 はすでに友達リストにいます。</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>友達に追加</translation>
        </message>
    </context>
    <context>
        <name>GameWindow</name>
        <message>
            <source>Table does not exist</source>
            <translation>テーブルが存在しません</translation>
        </message>
        <message>
            <source>Table has been removed from server, press Ok to go back to lobby</source>
            <translation>テーブルはサーバーから削除されました。OK を押してロビーに戻ってください</translation>
        </message>
        <message>
            <source>Kicked</source>
            <translation>退出させられました</translation>
        </message>
        <message>
            <source>You were kicked from the table.</source>
            <translation>テーブルから退出させられました。</translation>
        </message>
        <message>
            <source>You do not have enough funds to play another hand.
Do you want to make a deposit now?</source>
            <translation>次の局を打つための資金が足りません。
今すぐ入金しますか？</translation>
        </message>
        <message>
            <source>Server error</source>
            <translation>サーバーエラー</translation>
        </message>
        <message>
            <source>A server error occured and the tournament will be aborted.
Check tournament rules for details regarding the distribution of the prize pool.</source>
            <translation>サーバーエラーが発生したため、トーナメントは中止されます。
賞金の分配についてはトーナメントのルールをご確認ください。</translation>
        </message>
        <message>
            <source>A server error occured and the game was aborted.
Your bet and fee will be repaid.</source>
            <translation>サーバーエラーが発生したため、ゲームは中止されました。
賭け金と参加費は返金されます。</translation>
        </message>
        <message>
            <source>You were kicked from the table as the server will be unavailable due to mainenance.</source>
            <translation>メンテナンスのためサーバーが利用できなくなるので、テーブルから退出させられました。</translation>
        </message>
        <message>
            <source>You were kicked from the table as it will be removed.</source>
            <translation>テーブルが削除されるため、テーブルから退出させられました。</translation>
        </message>
        <message>
            <source>%1 joined the table</source>
            <translation>%1 がテーブルに参加しました</translation>
        </message>
        <message>
            <source>You've been unseated from this table.</source>
            <translation>このテーブルの席を外されました。</translation>
        </message>
        <message>
            <source>%1 left the table</source>
            <translation>%1 がテーブルを離れました</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>テーブルを離れる</translation>
        </message>
        <message>
            <source>Table round ended</source>
            <translation>テーブルのラウンドが終了しました</translation>
        </message>
        <message>
            <source>Tournament round ended</source>
            <translation>トーナメントのラウンドが終了しました</translation>
        </message>
        <message>
            <source>The tournament round has ended, press Ok to go back to lobby</source>
            <translation>トーナメントのラウンドが終了しました。OK を押してロビーに戻ってください</translation>
        </message>
        <message>
            <source>Hand started</source>
            <translation>局が始まりました</translation>
        </message>
        <message>
            <source>Hand ended in washout!</source>
            <translation>流局になりました！</translation>
        </message>
        <message>
            <source>%1 declared mahjong!</source>
            <translation>%1 が和了しました！</translation>
        </message>
        <message>
            <source>%1 and %2 declared mahjong!</source>
            <translation>%1 と %2 が和了しました！</translation>
        </message>
        <message>
            <source>%1, %2 and %3 declared mahjong!</source>
            <translation>%1、%2、%3 が和了しました！</translation>
        </message>
        <message>
            <source>Are you sure you want to leave table %1?</source>
            <translation>テーブル %1 を離れてもよろしいですか？</translation>
        </message>
    </context>
    <context>
        <name>JoinDialog</name>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Accept</source>
            <translation>承諾</translation>
        </message>
        <message>
            <source>Deposit</source>
            <translation>入金</translation>
        </message>
        <message>
            <source>Tournament registration</source>
            <translation>トーナメント登録</translation>
        </message>
        <message>
            <source>Name: %1</source>
            <translation>名前: %1</translation>
        </message>
        <message>
            <source>Start: %1</source>
            <translation>開始: %1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>参加費: %1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>賞金総額: %1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>ルール: %1</translation>
        </message>
        <message>
            <source>Registered Players: %1</source>
            <translation>登録プレイヤー: %1</translation>
        </message>
        <message>
            <source>Accepting the tournament will withdraw the buy-in from your account. If you choose to unregister from the tournament at a later time, but before the tournament starts, the buy-in will be refunded to your account.</source>
            <translation>承諾すると参加費がアカウントから引き落とされます。トーナメント開始前に登録を解除した場合、参加費はアカウントに返金されます。</translation>
        </message>
        <message>
            <source>You do not have sufficient funds in your account to play. Please deposit more money to your account to continue playing.</source>
            <translation>アカウントの残高が不足しています。プレイを続けるには入金してください。</translation>
        </message>
    </context>
    <context>
        <name>LobbySummary</name>
        <message>
            <source>Lobby</source>
            <translation>ロビー</translation>
        </message>
        <message>
            <source>Latest logins:</source>
            <translation>最近のログイン:</translation>
        </message>
        <message>
            <source>Players online: %1</source>
            <translation>オンラインのプレイヤー: %1</translation>
        </message>
        <message>
            <source>Tables in play: %1</source>
            <translation>対局中のテーブル: %1</translation>
        </message>
    </context>
    <context>
        <name>LobbyView</name>
        <message>
            <source>Rules</source>
            <translation>ルール</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>リーチ</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>香港式</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>MCR</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>クラシック</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>参加費</translation>
        </message>
        <message>
            <source>$0-$10</source>
            <translation>$0-$10</translation>
        </message>
        <message>
            <source>$11-$50</source>
            <translation>$11-$50</translation>
        </message>
        <message>
            <source>$51-</source>
            <translation>$51-</translation>
        </message>
        <message>
            <source>Practice</source>
            <translation>練習</translation>
        </message>
        <message>
            <source>Game type</source>
            <translation>ゲーム形式</translation>
        </message>
        <message>
            <source>Single hand</source>
            <translation>一局</translation>
        </message>
        <message>
            <source>A single hand without prevalent wind
Wind rotation between every hand</source>
            <translation>場風なしの一局
毎局ごとに風が回ります</translation>
        </message>
        <message>
            <source>East only</source>
            <translation>東風戦</translation>
        </message>
        <message>
            <source>Only the east round is played
Prevalent wind is used
Final score is used for settlement calculations</source>
            <translation>東場のみを行います
場風あり
精算は最終得点で計算します</translation>
        </message>
        <message>
            <source>Full game</source>
            <translation>全荘</translation>
        </message>
        <message>
            <source>Two or four wind rounds, depending on ruleset, are played
Prevalent wind is used
Final score is used for settlement calculations</source>
            <translation>ルールに応じて二つまたは四つの場を行います
場風あり
精算は最終得点で計算します</translation>
        </message>
        <message>
            <source>View all available tables</source>
            <translation>すべての卓を表示</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>検索:</translation>
        </message>
    </context>
    <context>
        <name>LocalizationDb</name>
        <message>
            <source>Table(%1)</source>
            <translation>テーブル(%1)</translation>
        </message>
    </context>
    <context>
        <name>LoginForm</name>
        <message>
            <source>Log in to Mahjong</source>
            <translation>麻雀にログイン</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>ユーザー名</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>パスワード</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>ログイン</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>登録</translation>
        </message>
        <message>
            <source>Choose language</source>
            <translation>言語を選択</translation>
        </message>
    </context>
    <context>
        <name>LoginWindow</name>
        <message>
            <source>&lt;a style="%1" href="about:blank"&gt;Reset password&lt;/a&gt;</source>
            <translation>&lt;a style="%1" href="about:blank"&gt;パスワードをリセット&lt;/a&gt;</translation>
        </message>
        <message>
            <source>You are not allowed to login, please contact support.</source>
            <translation>ログインが許可されていません。サポートにお問い合わせください。</translation>
        </message>
        <message>
            <source>Server error!</source>
            <translation>サーバーエラーです！</translation>
        </message>
        <message>
            <source>You need to verify your email first! Please check your inbox for verification email. Contact support if problem persists.</source>
            <translation>まずメールアドレスの確認が必要です。受信トレイの確認メールをご覧ください。問題が続く場合はサポートにお問い合わせください。</translation>
        </message>
        <message>
            <source>You have excluded yourself from playing. Contact support if this is incorrect.</source>
            <translation>あなたはプレイの自己除外を設定しています。誤りの場合はサポートにお問い合わせください。</translation>
        </message>
        <message>
            <source>You have made 6 wrong login attempts. For security reasons your account will be inactive for 10 minutes.
If you do not remember your password please reset your password and wait for 10 minutes. If you still have problems please contact support.</source>
            <translation>ログインに 6 回失敗しました。セキュリティのため、アカウントは 10 分間使用できなくなります。
パスワードを忘れた場合は、パスワードをリセットして 10 分お待ちください。それでも問題が続く場合はサポートにお問い合わせください。</translation>
        </message>
        <message>
            <source>Your IP address is blacklisted, please contact support.</source>
            <translation>お使いの IP アドレスはブロックされています。サポートにお問い合わせください。</translation>
        </message>
        <message>
            <source>Unknown login failure!</source>
            <translation>不明なログインエラーです！</translation>
        </message>
        <message>
            <source>Login failed</source>
            <translation>ログインに失敗しました</translation>
        </message>
        <message>
            <source>Connecting...</source>
            <translation>接続中...</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>ログイン</translation>
        </message>
    </context>
    <context>
        <name>Mahjong</name>
        <message>
            <source>Concealed</source>
            <translation>伏せ牌</translation>
        </message>
        <message>
            <source>Green Dragon</source>
            <translation>發</translation>
        </message>
        <message>
            <source>Red Dragon</source>
            <translation>中</translation>
        </message>
        <message>
            <source>White Dragon</source>
            <translation>白</translation>
        </message>
        <message>
            <source>East Wind</source>
            <translation>東</translation>
        </message>
        <message>
            <source>South Wind</source>
            <translation>南</translation>
        </message>
        <message>
            <source>West Wind</source>
            <translation>西</translation>
        </message>
        <message>
            <source>North Wind</source>
            <translation>北</translation>
        </message>
        <message>
            <source>Spring</source>
            <translation>春</translation>
        </message>
        <message>
            <source>Summer</source>
            <translation>夏</translation>
        </message>
        <message>
            <source>Autumn</source>
            <translation>秋</translation>
        </message>
        <message>
            <source>Winter</source>
            <translation>冬</translation>
        </message>
        <message>
            <source>%1 %L2</source>
            <comment>Season and number, e.g. Winter 2</comment>
            <translation>%1 %L2</translation>
        </message>
        <message>
            <source>Plum blossom</source>
            <translation>梅</translation>
        </message>
        <message>
            <source>Orchid</source>
            <translation>蘭</translation>
        </message>
        <message>
            <source>Chrysanthemum</source>
            <translation>菊</translation>
        </message>
        <message>
            <source>Bamboo</source>
            <comment>flower</comment>
            <translation>竹</translation>
        </message>
        <message>
            <source>%1 %L2</source>
            <comment>Flower and number, e.g. Orchid 3</comment>
            <translation>%1 %L2</translation>
        </message>
        <message>
            <source>Bamboo</source>
            <translation>索</translation>
        </message>
        <message>
            <source>Character</source>
            <translation>萬</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>筒</translation>
        </message>
        <message>
            <source>%1 %L2</source>
            <comment>Suit and number, e.g. Bamboo 7</comment>
            <translation>%L2%1</translation>
        </message>
        <message>
            <source>East</source>
            <translation>東</translation>
        </message>
        <message>
            <source>South</source>
            <translation>南</translation>
        </message>
        <message>
            <source>West</source>
            <translation>西</translation>
        </message>
        <message>
            <source>North</source>
            <translation>北</translation>
        </message>
        <message>
            <source>Prevalent wind: East</source>
            <translation>場風: 東</translation>
        </message>
        <message>
            <source>Prevalent wind: South</source>
            <translation>場風: 南</translation>
        </message>
        <message>
            <source>Prevalent wind: West</source>
            <translation>場風: 西</translation>
        </message>
        <message>
            <source>Prevalent wind: North</source>
            <translation>場風: 北</translation>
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
        <message>
            <source>%1</source>
            <comment>account balance</comment>
            <translation>%1</translation>
        </message>
        <message>
            <source>%1 (+%2 reserved)</source>
            <comment>account balance and reserved amount</comment>
            <translation>%1（確保分 +%2）</translation>
        </message>
    </context>
    <context>
        <name>MahjongDialog</name>
        <message>
            <source>Form</source>
            <translation>フォーム</translation>
        </message>
    </context>
    <context>
        <name>MainView</name>
        <message>
            <source>My account</source>
            <translation>マイアカウント</translation>
        </message>
        <message>
            <source>Support</source>
            <translation>サポート</translation>
        </message>
        <message>
            <source>Fullscreen</source>
            <translation>全画面</translation>
        </message>
        <message>
            <source>Toggle fullscreen</source>
            <translation>全画面の切り替え</translation>
        </message>
        <message>
            <source>Ctrl+F</source>
            <comment>Toggle fullscreen</comment>
            <translation>Ctrl+F</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>終了</translation>
        </message>
        <message>
            <source>Cashier</source>
            <translation>入金</translation>
        </message>
        <message>
            <source>Lobby chat</source>
            <translation>ロビーチャット</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Resolution too low!</source>
            <translation>解像度が低すぎます！</translation>
        </message>
        <message>
            <source>You should have a resolution of at least 1024x768, you currently have %L1x%L2</source>
            <translation>1024x768 以上の解像度が必要です。現在の解像度は %L1x%L2 です</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>エラー</translation>
        </message>
        <message>
            <source>The server closed the connection</source>
            <translation>サーバーが接続を切断しました</translation>
        </message>
        <message>
            <source>Forced logout</source>
            <translation>強制ログアウト</translation>
        </message>
        <message>
            <source>You were forcefully logged out!</source>
            <translation>強制的にログアウトされました！</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>失敗</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>終了</translation>
        </message>
        <message>
            <source>Are you sure you want to quit?</source>
            <translation>本当に終了しますか？</translation>
        </message>
        <message>
            <source>Windowed</source>
            <translation>ウィンドウ</translation>
        </message>
        <message>
            <source>Fullscreen</source>
            <translation>全画面</translation>
        </message>
        <message>
            <source>Local time is %1</source>
            <translation>現地時刻 %1</translation>
        </message>
        <message>
            <source>Tournament starts in: %1</source>
            <translation>トーナメント開始まで: %1</translation>
        </message>
        <message>
            <source>TM</source>
            <comment>Trademark abbreviation</comment>
            <translation>TM</translation>
        </message>
        <message>
            <source>Powered by Quillorna%1</source>
            <translation>Powered by Quillorna%1</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>スタート</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>プレイ</translation>
        </message>
        <message>
            <source>Tournaments</source>
            <translation>トーナメント</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>Friends</source>
            <translation>フレンド</translation>
        </message>
        <message>
            <source>Game Guide</source>
            <translation>ゲームガイド</translation>
        </message>
        <message>
            <source>Join game failed!</source>
            <translation>ゲームに参加できませんでした！</translation>
        </message>
        <message>
            <source>Failed to join game.
Please try again in a little while.
If problem persists please contact support</source>
            <translation>ゲームに参加できませんでした。
しばらくしてからもう一度お試しください。
問題が続く場合はサポートにお問い合わせください</translation>
        </message>
        <message>
            <source>Rejoin Table</source>
            <translation>テーブルに再参加</translation>
        </message>
        <message>
            <source>Do you want to rejoin table %1?</source>
            <translation>テーブル %1 に再参加しますか？</translation>
        </message>
        <message>
            <source>Watch Table</source>
            <translation>テーブルを観戦</translation>
        </message>
        <message>
            <source>Do you want to continue watching table %1?</source>
            <translation>テーブル %1 の観戦を続けますか？</translation>
        </message>
        <message>
            <source>Not allowed to join table</source>
            <translation>テーブルに参加できません</translation>
        </message>
        <message>
            <source>Join Error</source>
            <translation>参加エラー</translation>
        </message>
        <message>
            <source>Table Full</source>
            <translation>満席です</translation>
        </message>
        <message>
            <source>Table In Play</source>
            <translation>対局中のテーブルです</translation>
        </message>
        <message>
            <source>You don't have enough money on your account to join the table.
Do you want to make a deposit now?</source>
            <translation>このテーブルに参加するための残高が足りません。
今すぐ入金しますか？</translation>
        </message>
        <message>
            <source>A player with the same IP address as you has already joined the table.
Please contact the support to remedy the situation.</source>
            <translation>同じ IP アドレスのプレイヤーがすでにこのテーブルに参加しています。
サポートにお問い合わせください。</translation>
        </message>
        <message>
            <source>You are not allowed to play on money tables.</source>
            <translation>マネーテーブルではプレイできません。</translation>
        </message>
        <message>
            <source>You are not fully registered and therefore not allowed to play for money.
Do you want to complete your registration now?</source>
            <translation>登録が完了していないため、マネーゲームはプレイできません。
今すぐ登録を完了しますか？</translation>
        </message>
        <message>
            <source>You are not allowed to play, server will be unavailable due to maintenance.</source>
            <translation>メンテナンスのためサーバーが利用できなくなるため、プレイできません。</translation>
        </message>
        <message>
            <source>You are not allowed to play, the table will soon be removed.</source>
            <translation>このテーブルはまもなく削除されるため、プレイできません。</translation>
        </message>
        <message>
            <source>Join Failed</source>
            <translation>参加できませんでした</translation>
        </message>
        <message>
            <source>Join not allowed</source>
            <translation>参加できません</translation>
        </message>
        <message>
            <source>Watch not allowed</source>
            <translation>観戦できません</translation>
        </message>
        <message>
            <source>Table not accessible.</source>
            <translation>このテーブルは利用できません。</translation>
        </message>
        <message>
            <source>Watch Failed</source>
            <translation>観戦できませんでした</translation>
        </message>
        <message>
            <source>You are already seated at table %L1.
Do you want to rejoin?</source>
            <translation>すでにテーブル %L1 に着席しています。
再参加しますか？</translation>
        </message>
        <message>
            <source>New tournament round - %1</source>
            <translation>トーナメントの新しいラウンド - %1</translation>
        </message>
        <message>
            <source>Continuing tournament round - %1</source>
            <translation>トーナメントのラウンド継続 - %1</translation>
        </message>
        <message>
            <source>You have been assigned to tournament table %1. Show now?</source>
            <translation>トーナメントテーブル %1 に割り当てられました。今すぐ表示しますか？</translation>
        </message>
        <message>
            <source>You are assigned to tournament table %1. Show now?</source>
            <translation>トーナメントテーブル %1 に割り当てられています。今すぐ表示しますか？</translation>
        </message>
        <message>
            <source>System message</source>
            <translation>システムメッセージ</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>お知らせ</translation>
        </message>
        <message>
            <source>A server error occurred during tournament %1 and the tournament was aborted.
Check tournament rules for details regarding the distribution of the prize pool.</source>
            <translation>トーナメント %1 の途中でサーバーエラーが発生したため、トーナメントは中止されました。
賞金の分配についてはトーナメントのルールをご確認ください。</translation>
        </message>
        <message>
            <source>This is you</source>
            <translation>あなたです</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>フレンドに追加</translation>
        </message>
        <message>
            <source>You have %1</source>
            <translation>残高 %1</translation>
        </message>
        <message>
            <source>Registration</source>
            <translation>登録</translation>
        </message>
        <message>
            <source>Tournament registration</source>
            <translation>トーナメント登録</translation>
        </message>
        <message>
            <source>Chat is not available</source>
            <translation>チャットは利用できません</translation>
        </message>
        <message>
            <source>Friend is offline</source>
            <translation>フレンドはオフラインです</translation>
        </message>
        <message>
            <source>Watch table %1</source>
            <extracomment>%1 is table name</extracomment>
            <translation>テーブル %1 を観戦</translation>
        </message>
        <message>
            <source>Friend is only playing at this table</source>
            <translation>フレンドはこのテーブルでのみプレイしています</translation>
        </message>
        <message>
            <source>Friend is not playing</source>
            <translation>フレンドはプレイしていません</translation>
        </message>
        <message>
            <source>Unfortunately you were among the last players to register for tournament '%1' and you have been
 unregistered to make sure every tournament table has exactly four players. Your buy-in and fee will be repaid.</source>
            <translation>申し訳ありませんが、あなたはトーナメント「%1」に最後に登録したプレイヤーの一人だったため、
全てのトーナメントテーブルがちょうど4人になるよう登録を取り消されました。参加費と手数料は返金されます。</translation>
        </message>
        <message>
            <source>You have been unregistered from tournament '%1' because you were offline when the registration closed.</source>
            <translation>登録締め切り時にオフラインだったため、トーナメント「%1」の登録が取り消されました。</translation>
        </message>
        <message>
            <source>Table %1 cannot be watched now (the server answered: %2).
It may have closed or be starting over. Choose another table in the lobby, or try again in a little while.</source>
            <translation>テーブル %1 は現在観戦できません（サーバーの応答: %2）。
テーブルが閉じられたか、再開中の可能性があります。ロビーで別のテーブルを選ぶか、しばらくしてからもう一度お試しください。</translation>
        </message>
    </context>
    <context>
        <name>MeldAuction</name>
        <message>
            <source>Mahjong</source>
            <translation>和了</translation>
        </message>
        <message>
            <source>Alt+M</source>
            <comment>Mahjong</comment>
            <translation>Alt+M</translation>
        </message>
        <message>
            <source>Pass</source>
            <translation>パス</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>閉じる</translation>
        </message>
        <message>
            <source>Choose Meld</source>
            <translation>面子を選択</translation>
        </message>
        <message>
            <source>Rob the Kong</source>
            <translation>槍槓</translation>
        </message>
        <message>
            <source>Replace tiles</source>
            <translation>牌を補充</translation>
        </message>
    </context>
    <context>
        <name>MeldChoice</name>
        <message>
            <source>Chow Low</source>
            <translation>チー（下）</translation>
        </message>
        <message>
            <source>Alt+1</source>
            <comment>Chow Low</comment>
            <translation>Alt+1</translation>
        </message>
        <message>
            <source>Chow Mid</source>
            <translation>チー（中）</translation>
        </message>
        <message>
            <source>Alt+2</source>
            <comment>Chow Mid</comment>
            <translation>Alt+2</translation>
        </message>
        <message>
            <source>Chow Hi</source>
            <translation>チー（上）</translation>
        </message>
        <message>
            <source>Alt+3</source>
            <comment>Chow Hi</comment>
            <translation>Alt+3</translation>
        </message>
        <message>
            <source>Kong</source>
            <translation>カン</translation>
        </message>
        <message>
            <source>Alt+K</source>
            <comment>Kong</comment>
            <translation>Alt+K</translation>
        </message>
        <message>
            <source>Pong</source>
            <translation>ポン</translation>
        </message>
        <message>
            <source>Alt+P</source>
            <comment>Pong</comment>
            <translation>Alt+P</translation>
        </message>
    </context>
    <context>
        <name>NewVersionDialog</name>
        <message>
            <source>New version available</source>
            <translation>新しいバージョンがあります</translation>
        </message>
        <message>
            <source>A new version is available!</source>
            <translation>新しいバージョンが公開されています！</translation>
        </message>
        <message>
            <source>Waiting for update...</source>
            <translation>更新を待っています...</translation>
        </message>
        <message>
            <source>Click here to download new version!</source>
            <translation>ここをクリックして新しいバージョンをダウンロード！</translation>
        </message>
        <message>
            <source>Download error</source>
            <translation>ダウンロードエラー</translation>
        </message>
        <message>
            <source>Download failed: %1.</source>
            <translation>ダウンロードに失敗しました: %1。</translation>
        </message>
        <message>
            <source>the address %1 is not secure</source>
            <translation>アドレス %1 は安全ではありません</translation>
        </message>
        <message>
            <source>the address %1 names no file</source>
            <translation>アドレス %1 はファイルを指していません</translation>
        </message>
        <message>
            <source>Unable to open file %1: %2.</source>
            <translation>ファイル %1 を開けません: %2。</translation>
        </message>
        <message>
            <source>Client download</source>
            <translation>クライアントのダウンロード</translation>
        </message>
        <message>
            <source>Download failed: %1 %2</source>
            <translation>ダウンロードに失敗しました: %1 %2</translation>
        </message>
        <message>
            <source>received %1 of %2 bytes</source>
            <translation>%2 バイト中 %1 バイトを受信</translation>
        </message>
        <message>
            <source>Install error</source>
            <translation>インストールエラー</translation>
        </message>
        <message>
            <source>Couldn't start the installer!</source>
            <translation>インストーラーを起動できませんでした！</translation>
        </message>
    </context>
    <context>
        <name>PlayerDb</name>
        <message>
            <source>The request could not be sent.</source>
            <translation>リクエストを送信できませんでした。</translation>
        </message>
    </context>
    <context>
        <name>PlayerInactiveWidget</name>
        <message>
            <source>Player inactive</source>
            <translation>プレイヤー非アクティブ</translation>
        </message>
        <message>
            <source>Reactivate</source>
            <translation>再開</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>テーブルを離れる</translation>
        </message>
        <message>
            <source>You have been inactive, and will therefore automatically stand down. Please press reactivate to regain control.</source>
            <translation>操作がなかったため、自動的に退席となります。操作を再開するには「再開」を押してください。</translation>
        </message>
    </context>
    <context>
        <name>PlayerWidget</name>
        <message numerus="yes">
            <source>%nwins</source>
            <comment>don't include %n in translation, only used to get correct noun form</comment>
            <translation>
                <numerusform>勝</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%npts</source>
            <comment>don't include %n in translation, only used to get correct noun form</comment>
            <translation>
                <numerusform>点</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>PreferencesView</name>
        <message>
            <source>Change your settings below, changes will take effect immediately.</source>
            <translation>以下で設定を変更できます。変更はすぐに反映されます。</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>言語</translation>
        </message>
        <message>
            <source>Game</source>
            <translation>ゲーム</translation>
        </message>
        <message>
            <source>Auto replace bonus tiles</source>
            <translation>花牌を自動で補充</translation>
        </message>
        <message>
            <source>Only applicable on MCR rules</source>
            <translation>MCR ルールでのみ有効です</translation>
        </message>
        <message>
            <source>Auto-close score dialogs</source>
            <translation>得点ダイアログを自動で閉じる</translation>
        </message>
        <message>
            <source>Controls if score dialogs are automatically closed when a new round begins</source>
            <translation>新しい局が始まったときに得点ダイアログを自動で閉じるかどうかを設定します</translation>
        </message>
        <message>
            <source>Sounds</source>
            <translation>サウンド</translation>
        </message>
        <message>
            <source>Animations</source>
            <translation>アニメーション</translation>
        </message>
        <message>
            <source>Show full wall</source>
            <translation>山をすべて表示</translation>
        </message>
        <message>
            <source>Show table invites</source>
            <translation>卓への招待を表示</translation>
        </message>
        <message>
            <source>Click table to discard tile</source>
            <translation>卓をクリックして打牌</translation>
        </message>
        <message>
            <source>Controls if the last drawn tile may be discarded by clicking on the table</source>
            <translation>卓をクリックして最後にツモった牌を捨てられるかどうかを設定します</translation>
        </message>
        <message>
            <source>Player</source>
            <translation>プレイヤー</translation>
        </message>
        <message>
            <source>Choose avatar...</source>
            <translation>アバターを選択...</translation>
        </message>
        <message>
            <source>Tile graphics</source>
            <translation>牌のデザイン</translation>
        </message>
        <message>
            <source>Face</source>
            <translation>表</translation>
        </message>
        <message>
            <source>Back</source>
            <translation>裏</translation>
        </message>
    </context>
    <context>
        <name>RoundScoreBoard</name>
        <message>
            <source>Close</source>
            <translation>閉じる</translation>
        </message>
        <message>
            <source>Round %L1/%L2</source>
            <translation>ラウンド %L1/%L2</translation>
        </message>
        <message>
            <source>Round results</source>
            <translation>ラウンド結果</translation>
        </message>
        <message>
            <source>Tournament 1</source>
            <translation>トーナメント 1</translation>
        </message>
        <message>
            <source>Round 1</source>
            <translation>ラウンド 1</translation>
        </message>
    </context>
    <context>
        <name>RoundScoreWidget</name>
        <message>
            <source>Round balance:</source>
            <translation>ラウンド収支:</translation>
        </message>
        <message>
            <source>Mahjong points:</source>
            <translation>麻雀点数:</translation>
        </message>
        <message>
            <source>Round results:</source>
            <translation>ラウンド結果:</translation>
        </message>
        <message>
            <source>Tournament points:</source>
            <translation>トーナメントポイント:</translation>
        </message>
    </context>
    <context>
        <name>ScoreBoard</name>
        <message>
            <source>%L1</source>
            <translation>%L1</translation>
        </message>
        <message>
            <source>Scores</source>
            <translation>スコア</translation>
        </message>
        <message>
            <source>Winning Hand</source>
            <translation>和了手</translation>
        </message>
        <message>
            <source>2:nd place</source>
            <translation>2位</translation>
        </message>
        <message>
            <source>3:rd place</source>
            <translation>3位</translation>
        </message>
        <message>
            <source>4:th place</source>
            <translation>4位</translation>
        </message>
        <message>
            <source>Dora/kan dora tiles</source>
            <translation>ドラ/カンドラ</translation>
        </message>
        <message>
            <source>Ura dora tiles</source>
            <translation>裏ドラ</translation>
        </message>
        <message>
            <source>Next hand starts in:</source>
            <translation>次の局まで:</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>準備完了</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>閉じる</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>卓を離れる</translation>
        </message>
        <message>
            <source>Next hand</source>
            <translation>次の局へ</translation>
        </message>
        <message>
            <source>Play (%1)</source>
            <translation>プレイ（%1）</translation>
        </message>
        <message>
            <source>Points:</source>
            <translation>符:</translation>
        </message>
        <message>
            <source>Fans:</source>
            <translation>番:</translation>
        </message>
        <message>
            <source>Doubles:</source>
            <translation>翻:</translation>
        </message>
        <message>
            <source>Limit hands:</source>
            <translation>役満:</translation>
        </message>
        <message>
            <source>Bonus points:</source>
            <translation>ボーナス点:</translation>
        </message>
        <message>
            <source>Hand Score</source>
            <translation>手の得点</translation>
        </message>
        <message>
            <source>Settlement</source>
            <translation>精算</translation>
        </message>
        <message>
            <source>Current Score</source>
            <translation>現在の点数</translation>
        </message>
        <message>
            <source>Payment</source>
            <translation>支払い</translation>
        </message>
        <message>
            <source>Losing hand</source>
            <translation>和了なし</translation>
        </message>
        <message>
            <source>Ready hand</source>
            <translation>聴牌</translation>
        </message>
        <message>
            <source>Winning hand</source>
            <translation>和了</translation>
        </message>
    </context>
    <context>
        <name>Scores</name>
        <message>
            <source>Bonus</source>
            <translation>ボーナス</translation>
        </message>
        <message>
            <source>Going mahjong</source>
            <translation>和了</translation>
        </message>
        <message>
            <source>Kong of simples</source>
            <translation>中張牌の明槓</translation>
        </message>
        <message>
            <source>Kong of terminals</source>
            <translation>老頭牌の明槓</translation>
        </message>
        <message>
            <source>Kong of honors</source>
            <translation>字牌の明槓</translation>
        </message>
        <message>
            <source>Concealed kong of simples</source>
            <translation>中張牌の暗槓</translation>
        </message>
        <message>
            <source>Concealed kong of terminals</source>
            <translation>老頭牌の暗槓</translation>
        </message>
        <message>
            <source>Concealed kong of honors</source>
            <translation>字牌の暗槓</translation>
        </message>
        <message>
            <source>Pong of simples</source>
            <translation>中張牌の明刻</translation>
        </message>
        <message>
            <source>Pong of terminals</source>
            <translation>老頭牌の明刻</translation>
        </message>
        <message>
            <source>Pong of honors</source>
            <translation>字牌の明刻</translation>
        </message>
        <message>
            <source>Concealed pong of simples</source>
            <translation>中張牌の暗刻</translation>
        </message>
        <message>
            <source>Concealed pong of terminals</source>
            <translation>老頭牌の暗刻</translation>
        </message>
        <message>
            <source>Concealed pong of honors</source>
            <translation>字牌の暗刻</translation>
        </message>
        <message>
            <source>Chow</source>
            <translation>順子</translation>
        </message>
        <message>
            <source>Pair</source>
            <translation>雀頭</translation>
        </message>
        <message>
            <source>Pair of dragons</source>
            <translation>三元牌の雀頭</translation>
        </message>
        <message>
            <source>Pair in own and prevailing wind</source>
            <translation>連風牌の雀頭</translation>
        </message>
        <message>
            <source>Pair in own wind</source>
            <translation>自風の雀頭</translation>
        </message>
        <message>
            <source>Pair in prevailing wind</source>
            <translation>場風の雀頭</translation>
        </message>
        <message>
            <source>Filling only place</source>
            <translation>一点待ち</translation>
        </message>
        <message>
            <source>Last tile from wall</source>
            <translation>海底摸月</translation>
        </message>
        <message>
            <source>Heavens blessing</source>
            <translation>天和</translation>
        </message>
        <message>
            <source>Earths blessing</source>
            <translation>地和</translation>
        </message>
        <message>
            <source>Catching the moon from the bottom of the sea</source>
            <translation>海底撈月</translation>
        </message>
        <message>
            <source>Gathering plum blossom from the roof</source>
            <translation>嶺上梅花</translation>
        </message>
        <message>
            <source>Kong on kong</source>
            <translation>槓上槓</translation>
        </message>
        <message>
            <source>Thirteen unique wonders</source>
            <translation>国士無双</translation>
        </message>
        <message>
            <source>Wriggly snake</source>
            <translation>長蛇</translation>
        </message>
        <message>
            <source>Imperial jade</source>
            <translation>緑一色</translation>
        </message>
        <message>
            <source>All honors</source>
            <translation>字一色</translation>
        </message>
        <message>
            <source>Fourfold plenty</source>
            <translation>四槓子</translation>
        </message>
        <message>
            <source>Heads and tails</source>
            <translation>清老頭</translation>
        </message>
        <message>
            <source>Four large blessings special</source>
            <translation>大四喜（特例）</translation>
        </message>
        <message>
            <source>Three great scholars special</source>
            <translation>大三元（特例）</translation>
        </message>
        <message>
            <source>Gates of heaven</source>
            <translation>九蓮宝燈</translation>
        </message>
        <message>
            <source>Buried treasure</source>
            <translation>四暗刻</translation>
        </message>
        <message>
            <source>Chicken hand</source>
            <translation>無番和</translation>
        </message>
        <message>
            <source>Pure double chow</source>
            <translation>一般高</translation>
        </message>
        <message>
            <source>Mixed double chow</source>
            <translation>喜相逢</translation>
        </message>
        <message>
            <source>Short straight</source>
            <translation>連六</translation>
        </message>
        <message>
            <source>Two terminal chows</source>
            <translation>老少副</translation>
        </message>
        <message>
            <source>Pong of terminals or honors</source>
            <translation>幺九刻</translation>
        </message>
        <message>
            <source>Melded kong</source>
            <translation>明槓</translation>
        </message>
        <message>
            <source>One voided suit</source>
            <translation>缺一門</translation>
        </message>
        <message>
            <source>No honors</source>
            <translation>無字</translation>
        </message>
        <message>
            <source>Flower tiles</source>
            <translation>花牌</translation>
        </message>
        <message>
            <source>Edge wait</source>
            <translation>辺張</translation>
        </message>
        <message>
            <source>Closed wait</source>
            <translation>坎張</translation>
        </message>
        <message>
            <source>Single wait</source>
            <translation>単釣将</translation>
        </message>
        <message>
            <source>Self drawn</source>
            <translation>自摸</translation>
        </message>
        <message>
            <source>Dragon pong</source>
            <translation>箭刻</translation>
        </message>
        <message>
            <source>Tile hog</source>
            <translation>四帰一</translation>
        </message>
        <message>
            <source>Seat wind</source>
            <translation>門風刻</translation>
        </message>
        <message>
            <source>Prevalent wind</source>
            <translation>圏風刻</translation>
        </message>
        <message>
            <source>Concealed hand</source>
            <translation>門前清</translation>
        </message>
        <message>
            <source>Double pong</source>
            <translation>双同刻</translation>
        </message>
        <message>
            <source>Two concealed pongs</source>
            <translation>双暗刻</translation>
        </message>
        <message>
            <source>Concealed kong</source>
            <translation>暗槓</translation>
        </message>
        <message>
            <source>All simples</source>
            <translation>断幺</translation>
        </message>
        <message>
            <source>Outside hand</source>
            <translation>全帯幺</translation>
        </message>
        <message>
            <source>Fully concealed hand</source>
            <translation>不求人</translation>
        </message>
        <message>
            <source>Two melded kongs</source>
            <translation>双明槓</translation>
        </message>
        <message>
            <source>Last tile</source>
            <translation>和絶張</translation>
        </message>
        <message>
            <source>One melded one concealed kong</source>
            <translation>明暗槓</translation>
        </message>
        <message>
            <source>Two dragons</source>
            <translation>双箭刻</translation>
        </message>
        <message>
            <source>Melded hand</source>
            <translation>全求人</translation>
        </message>
        <message>
            <source>All types</source>
            <translation>五門斉</translation>
        </message>
        <message>
            <source>Mixed shifted chows</source>
            <translation>三色三歩高</translation>
        </message>
        <message>
            <source>Half flush</source>
            <translation>混一色</translation>
        </message>
        <message>
            <source>All pongs</source>
            <translation>碰碰和</translation>
        </message>
        <message>
            <source>Two concealed kongs</source>
            <translation>双暗槓</translation>
        </message>
        <message>
            <source>Mixed triple chow</source>
            <translation>三色三同順</translation>
        </message>
        <message>
            <source>Mixed shifted pungs</source>
            <translation>三色三節高</translation>
        </message>
        <message>
            <source>Last tile draw</source>
            <translation>妙手回春</translation>
        </message>
        <message>
            <source>Last tile claim</source>
            <translation>海底撈月</translation>
        </message>
        <message>
            <source>Out with replacement tile</source>
            <translation>槓上開花</translation>
        </message>
        <message>
            <source>Reversible tiles</source>
            <translation>推不倒</translation>
        </message>
        <message>
            <source>Mixed straight</source>
            <translation>花龍</translation>
        </message>
        <message>
            <source>Big three winds</source>
            <translation>三風刻</translation>
        </message>
        <message>
            <source>Lower four</source>
            <translation>小于五</translation>
        </message>
        <message>
            <source>Upper four</source>
            <translation>大于五</translation>
        </message>
        <message>
            <source>Knitted straight</source>
            <translation>組合龍</translation>
        </message>
        <message>
            <source>Lesser honors and knitted tiles</source>
            <translation>全不靠</translation>
        </message>
        <message>
            <source>Pure straight</source>
            <translation>清龍</translation>
        </message>
        <message>
            <source>Three suited terminal chows</source>
            <translation>三色双龍会</translation>
        </message>
        <message>
            <source>Pure shifted chows</source>
            <translation>一色三歩高</translation>
        </message>
        <message>
            <source>All fives</source>
            <translation>全帯五</translation>
        </message>
        <message>
            <source>Triple pung</source>
            <translation>三同刻</translation>
        </message>
        <message>
            <source>Three concealed pungs</source>
            <translation>三暗刻</translation>
        </message>
        <message>
            <source>Seven pairs</source>
            <translation>七対</translation>
        </message>
        <message>
            <source>Greater honors and knitted tiles</source>
            <translation>七星不靠</translation>
        </message>
        <message>
            <source>All even pungs</source>
            <translation>全双刻</translation>
        </message>
        <message>
            <source>Full flush</source>
            <translation>清一色</translation>
        </message>
        <message>
            <source>Pure triple chow</source>
            <translation>一色三同順</translation>
        </message>
        <message>
            <source>Pure shifted pungs</source>
            <translation>一色三節高</translation>
        </message>
        <message>
            <source>Upper tiles</source>
            <translation>全大</translation>
        </message>
        <message>
            <source>Middle tiles</source>
            <translation>全中</translation>
        </message>
        <message>
            <source>Lower tiles</source>
            <translation>全小</translation>
        </message>
        <message>
            <source>Four pure shifted chows</source>
            <translation>一色四歩高</translation>
        </message>
        <message>
            <source>Three kongs</source>
            <translation>三槓</translation>
        </message>
        <message>
            <source>All terminals and honors</source>
            <translation>混幺九</translation>
        </message>
        <message>
            <source>Quadruple chow</source>
            <translation>一色四同順</translation>
        </message>
        <message>
            <source>Four pure shifted pungs</source>
            <translation>一色四節高</translation>
        </message>
        <message>
            <source>All terminals</source>
            <translation>清幺九</translation>
        </message>
        <message>
            <source>Little four winds</source>
            <translation>小四喜</translation>
        </message>
        <message>
            <source>Little three dragons</source>
            <translation>小三元</translation>
        </message>
        <message>
            <source>Four concealed pungs</source>
            <translation>四暗刻</translation>
        </message>
        <message>
            <source>Pure terminal chows</source>
            <translation>一色双龍会</translation>
        </message>
        <message>
            <source>Big four winds</source>
            <translation>大四喜</translation>
        </message>
        <message>
            <source>Big three dragons</source>
            <translation>大三元</translation>
        </message>
        <message>
            <source>All green</source>
            <translation>緑一色</translation>
        </message>
        <message>
            <source>Nine gates</source>
            <translation>九蓮宝燈</translation>
        </message>
        <message>
            <source>Four kongs</source>
            <translation>四槓</translation>
        </message>
        <message>
            <source>Seven shifted pairs</source>
            <translation>連七対</translation>
        </message>
        <message>
            <source>Thirteen orphans</source>
            <translation>十三幺</translation>
        </message>
        <message>
            <source>Blessing of heaven</source>
            <translation>天和</translation>
        </message>
        <message>
            <source>Blessing of earth</source>
            <translation>地和</translation>
        </message>
        <message>
            <source>Blessing of man</source>
            <translation>人和</translation>
        </message>
        <message>
            <source>Pong of dragons</source>
            <translation>三元牌の刻子</translation>
        </message>
        <message>
            <source>Kong of dragons</source>
            <translation>三元牌の槓子</translation>
        </message>
        <message>
            <source>Pong in own wind</source>
            <translation>自風の刻子</translation>
        </message>
        <message>
            <source>Kong in own wind</source>
            <translation>自風の槓子</translation>
        </message>
        <message>
            <source>Pong in prevaling wind</source>
            <translation>場風の刻子</translation>
        </message>
        <message>
            <source>Kong in prevaling wind</source>
            <translation>場風の槓子</translation>
        </message>
        <message>
            <source>Three lesser scholars</source>
            <translation>小三元</translation>
        </message>
        <message>
            <source>Three great scholars</source>
            <translation>大三元</translation>
        </message>
        <message>
            <source>Four little joys</source>
            <translation>小四喜</translation>
        </message>
        <message>
            <source>Four large blessings</source>
            <translation>大四喜</translation>
        </message>
        <message>
            <source>Bouqet of flowers</source>
            <translation>四花揃い</translation>
        </message>
        <message>
            <source>Bouqet of seasons</source>
            <translation>四季揃い</translation>
        </message>
        <message>
            <source>Bouqet of flowers and seasons</source>
            <translation>花季八枚揃い</translation>
        </message>
        <message>
            <source>Pair of bonus tiles</source>
            <translation>花牌の対子</translation>
        </message>
        <message>
            <source>Three concealed pongs</source>
            <translation>三暗刻</translation>
        </message>
        <message>
            <source>Bottom of the sea</source>
            <translation>海底摸月</translation>
        </message>
        <message>
            <source>Winning on the roof</source>
            <translation>嶺上開花</translation>
        </message>
        <message>
            <source>Bottom of the river</source>
            <translation>河底撈魚</translation>
        </message>
        <message>
            <source>Opening a flower</source>
            <translation>槓上開花</translation>
        </message>
        <message>
            <source>All chows</source>
            <translation>全順子</translation>
        </message>
        <message>
            <source>No chows</source>
            <translation>対々和</translation>
        </message>
        <message>
            <source>One suit only</source>
            <translation>一色のみ</translation>
        </message>
        <message>
            <source>Major tiles any pair</source>
            <translation>幺九牌の面子（雀頭自由）</translation>
        </message>
        <message>
            <source>Major tiles only</source>
            <translation>混老頭</translation>
        </message>
        <message>
            <source>Clear suit</source>
            <translation>清一色</translation>
        </message>
        <message>
            <source>Robbing the kong</source>
            <translation>搶槓</translation>
        </message>
        <message>
            <source>Closed ron</source>
            <translation>門前ロン</translation>
        </message>
        <message>
            <source>Pinfu</source>
            <translation>平和</translation>
        </message>
        <message>
            <source>After kong</source>
            <translation>嶺上開花</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>立直</translation>
        </message>
        <message>
            <source>Ippatsu</source>
            <translation>一発</translation>
        </message>
        <message>
            <source>Terminals in all sets</source>
            <translation>純全帯幺九</translation>
        </message>
        <message>
            <source>Twice pure double chows</source>
            <translation>二盃口</translation>
        </message>
        <message>
            <source>Yakuman</source>
            <translation>役満</translation>
        </message>
        <message>
            <source>Daburu riichi</source>
            <translation>ダブル立直</translation>
        </message>
        <message>
            <source>Dora</source>
            <translation>ドラ</translation>
        </message>
        <message>
            <source>Ura dora</source>
            <translation>裏ドラ</translation>
        </message>
        <message>
            <source>Open pinfu</source>
            <translation>喰い平和</translation>
        </message>
        <message>
            <source>Pong in north wind</source>
            <translation>北の刻子</translation>
        </message>
        <message>
            <source>No bonus tiles</source>
            <translation>花牌なし</translation>
        </message>
        <message>
            <source>All flowers</source>
            <translation>花牌全種</translation>
        </message>
        <message>
            <source>All seasons</source>
            <translation>季節牌全種</translation>
        </message>
        <message>
            <source>Flower hand</source>
            <translation>花和</translation>
        </message>
        <message>
            <source>Season tile</source>
            <translation>季節牌</translation>
        </message>
        <message>
            <source>Flower tile</source>
            <translation>花牌</translation>
        </message>
        <message>
            <source>Repeat counter</source>
            <translation>本場</translation>
        </message>
        <message>
            <source>Riichi bet</source>
            <translation>立直棒</translation>
        </message>
        <message>
            <source>UNKNOWN SCORE NAME</source>
            <translation>不明な得点名</translation>
        </message>
        <message>
            <source>UNKNOWN DOUBLE NAME</source>
            <translation>不明な翻名</translation>
        </message>
        <message>
            <source>UNKNOWN LIMIT NAME</source>
            <translation>不明な役満名</translation>
        </message>
        <message>
            <source>UNKNOWN BONUS NAME</source>
            <translation>不明なボーナス名</translation>
        </message>
    </context>
    <context>
        <name>SeatedWindow</name>
        <message numerus="yes">
            <source>You will automatically be unseated from this table in %Ln second(s)</source>
            <translation>
                <numerusform>あと %Ln 秒でこのテーブルの席から自動的に外れます</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>SeatedWindowWidget</name>
        <message>
            <source>You have been seated</source>
            <translation>着席しました</translation>
        </message>
        <message>
            <source>Rules:</source>
            <translation>ルール:</translation>
        </message>
        <message>
            <source>Bet:</source>
            <translation>賭け金:</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>最大獲得額:</translation>
        </message>
        <message>
            <source>Place bonus:</source>
            <translation>順位ボーナス:</translation>
        </message>
        <message>
            <source>Feeding penalty:</source>
            <translation>放銃ペナルティ:</translation>
        </message>
        <message>
            <source>Number of players:</source>
            <translation>プレイヤー数:</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>持ち時間:</translation>
        </message>
        <message>
            <source>If you discard the winning tile, you will pay the feeding penalty.</source>
            <translation>和了牌を捨てると、放銃ペナルティを支払います。</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>プレイ</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>テーブルを離れる</translation>
        </message>
    </context>
    <context>
        <name>ServerInfo</name>
        <message>
            <source>Server is down for maintenance</source>
            <translation>サーバーはメンテナンス中です</translation>
        </message>
        <message>
            <source>Server is down for unknown reasons</source>
            <translation>サーバーは不明な理由で停止しています</translation>
        </message>
    </context>
    <context>
        <name>SetScreennameDialog</name>
        <message>
            <source>Set screen name</source>
            <translation>スクリーンネームの設定</translation>
        </message>
        <message>
            <source>Please enter new screen name.</source>
            <translation>新しいスクリーンネームを入力してください。</translation>
        </message>
        <message>
            <source>This name will be shown to other players. Please be careful when choosing your screen name as we do not allow changes for security reasons.</source>
            <translation>この名前は他のプレイヤーに表示されます。セキュリティ上の理由により変更はできませんので、スクリーンネームは慎重にお選びください。</translation>
        </message>
        <message>
            <source>Set</source>
            <translation>設定</translation>
        </message>
    </context>
    <context>
        <name>SideBar</name>
        <message>
            <source>Leave Table</source>
            <translation>テーブルを離れる</translation>
        </message>
        <message>
            <source>Chat</source>
            <translation>チャット</translation>
        </message>
        <message>
            <source>Hand Id: %1</source>
            <translation>ハンド ID: %1</translation>
        </message>
        <message>
            <source>Round %L1 of %L2</source>
            <translation>ラウンド %L1/%L2</translation>
        </message>
        <message>
            <source>1st player is East</source>
            <translation>1 番目のプレイヤーが東家</translation>
        </message>
        <message>
            <source>2nd player is East</source>
            <translation>2 番目のプレイヤーが東家</translation>
        </message>
        <message>
            <source>3rd player is East</source>
            <translation>3 番目のプレイヤーが東家</translation>
        </message>
        <message>
            <source>4th player is East</source>
            <translation>4 番目のプレイヤーが東家</translation>
        </message>
        <message>
            <source>Wind round %L1 of %L2</source>
            <translation>場 %L1/%L2</translation>
        </message>
        <message>
            <source>No round playing</source>
            <translation>進行中のラウンドはありません</translation>
        </message>
        <message>
            <source>now</source>
            <translation>まもなく</translation>
        </message>
        <message>
            <source>Round ends in %1</source>
            <translation>ラウンド終了まで %1</translation>
        </message>
        <message>
            <source>x%1</source>
            <translation>×%1</translation>
        </message>
    </context>
    <context>
        <name>Startup</name>
        <message>
            <source>Initializing...</source>
            <translation>初期化中...</translation>
        </message>
        <message>
            <source>Downtime</source>
            <translation>サービス停止中</translation>
        </message>
        <message>
            <source>Checking for updates...</source>
            <translation>更新を確認しています...</translation>
        </message>
        <message>
            <source>Starting...</source>
            <translation>起動中...</translation>
        </message>
    </context>
    <context>
        <name>TableCapacity</name>
        <message>
            <source>%L2 of %L3 players seated</source>
            <translation>%L3 席中 %L2 人着席</translation>
        </message>
    </context>
    <context>
        <name>TableInfo</name>
        <message>
            <source>Single hand</source>
            <translation>一局</translation>
        </message>
        <message>
            <source>Tournament</source>
            <translation>トーナメント</translation>
        </message>
        <message>
            <source>Full game</source>
            <translation>全荘</translation>
        </message>
        <message>
            <source>East only</source>
            <translation>東風戦</translation>
        </message>
        <message>
            <source> single hand</source>
            <translation> 一局</translation>
        </message>
        <message>
            <source> tournament</source>
            <translation> トーナメント</translation>
        </message>
        <message>
            <source> full game</source>
            <translation> 全荘</translation>
        </message>
        <message>
            <source> east only</source>
            <translation> 東風戦</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>クラシック</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>MCR</translation>
        </message>
        <message>
            <source>EMA Riichi</source>
            <translation>EMA リーチ</translation>
        </message>
        <message>
            <source>Japanese Riichi</source>
            <translation>日本式リーチ</translation>
        </message>
        <message>
            <source>Kansai Riichi</source>
            <translation>関西リーチ</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>香港式</translation>
        </message>
        <message>
            <source>&lt;undefined&gt;</source>
            <translation>&lt;未定義&gt;</translation>
        </message>
        <message numerus="yes">
            <source>%Ln second(s)</source>
            <translation>
                <numerusform>%Ln 秒</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1-%n fan(s)</source>
            <translation>
                <numerusform>%1-%n 翻</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 (%2)</source>
            <translation>%1 (%2)</translation>
        </message>
        <message>
            <source>%1/Chinese Official/International</source>
            <translation>%1/中国公式/インターナショナル</translation>
        </message>
    </context>
    <context>
        <name>TableInvitationDialog</name>
        <message>
            <source>Table invitation</source>
            <translation>卓への招待</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>はい</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>観戦</translation>
        </message>
        <message>
            <source>No</source>
            <translation>いいえ</translation>
        </message>
        <message>
            <source>Hi %1</source>
            <translation>こんにちは、%1さん</translation>
        </message>
        <message>
            <source>Would you like to play a free %L1-player %2 %3 game?</source>
            <translation>%2の%L1人用%3（無料）に参加しますか？</translation>
        </message>
        <message>
            <source>Would you like to play a %1 %L2-player %3 %4 game?</source>
            <translation>%1で%3の%L2人用%4に参加しますか？</translation>
        </message>
    </context>
    <context>
        <name>TableInviteDialog</name>
        <message>
            <source>Invite players</source>
            <translation>プレイヤーを招待</translation>
        </message>
        <message>
            <source>Invite</source>
            <translation>招待</translation>
        </message>
    </context>
    <context>
        <name>TableModel</name>
        <message>
            <source>%1
%2
%3 - %4
Bet: %5</source>
            <translation>%1
%2
%3 - %4
賭け金: %5</translation>
        </message>
        <message>
            <source>Max win: %1</source>
            <translation>最大獲得: %1</translation>
        </message>
        <message>
            <source>Place bonus: %1</source>
            <translation>順位ボーナス: %1</translation>
        </message>
        <message>
            <source>Feeding penalty: %1</source>
            <translation>放銃ペナルティ: %1</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>卓</translation>
        </message>
        <message>
            <source>Rules</source>
            <translation>ルール</translation>
        </message>
        <message>
            <source>Game Type</source>
            <translation>対局形式</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>プレイヤー</translation>
        </message>
        <message>
            <source>Bet</source>
            <translation>賭け金</translation>
        </message>
        <message>
            <source>Max win</source>
            <translation>最大獲得</translation>
        </message>
        <message>
            <source>%1/%2</source>
            <translation>%1/%2</translation>
        </message>
    </context>
    <context>
        <name>TablePreview</name>
        <message>
            <source>Please, choose a table in the list to your left!</source>
            <translation>左のリストからテーブルを選んでください！</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>最大獲得額:</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>参加</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>観戦</translation>
        </message>
        <message>
            <source>Reserved:</source>
            <translation>確保額:</translation>
        </message>
        <message>
            <source>Game duration:</source>
            <translation>対局時間:</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>速度:</translation>
        </message>
        <message>
            <source>Payout:</source>
            <translation>配当:</translation>
        </message>
        <message>
            <source>Feeding penalty:</source>
            <translation>放銃ペナルティ:</translation>
        </message>
        <message>
            <source>Winner takes it all.</source>
            <translation>勝者がすべてを獲得します。</translation>
        </message>
        <message>
            <source>The pot is divided among players based on final score.</source>
            <translation>ポットは最終得点に応じてプレイヤーに分配されます。</translation>
        </message>
        <message>
            <source>Payout/Place Bonus:</source>
            <translation>配当/順位ボーナス:</translation>
        </message>
        <message>
            <source>The pot is divided among players based on final score. Players are ranked by score to get or pay place bonus. See table on the right.</source>
            <translation>ポットは最終得点に応じてプレイヤーに分配されます。得点順の順位に応じて順位ボーナスを受け取るか支払います。右の表をご覧ください。</translation>
        </message>
        <message>
            <source>1st</source>
            <translation>1位</translation>
        </message>
        <message>
            <source>2nd</source>
            <translation>2位</translation>
        </message>
        <message>
            <source>3rd</source>
            <translation>3位</translation>
        </message>
        <message>
            <source>4th</source>
            <translation>4位</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>テーブル</translation>
        </message>
        <message numerus="yes">
            <source>%1 (Max loss, at -%n point(s) or lower)</source>
            <translation>
                <numerusform>%1 (最大損失、-%n 点以下で)</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 (Max loss, at %n point(s) or lower)</source>
            <translation>
                <numerusform>%1 (最大損失、%n 点以下で)</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 (Max loss)</source>
            <translation>%1 (最大損失)</translation>
        </message>
        <message>
            <source>(%1 to the pot, %2 reserved for feeding penalty.)</source>
            <translation>(%1 をポットへ、%2 を放銃ペナルティ用に確保。)</translation>
        </message>
        <message>
            <source>(%1 to the pot)</source>
            <translation>(%1 をポットへ)</translation>
        </message>
        <message>
            <source>(%1 to the pot.)</source>
            <translation>(%1 をポットへ。)</translation>
        </message>
        <message>
            <source>(%1 to the pot, %2 reserved for place bonus.)</source>
            <translation>(%1 をポットへ、%2 を順位ボーナス用に確保。)</translation>
        </message>
        <message>
            <source>%1-%2 min</source>
            <translation>%1～%2 分</translation>
        </message>
        <message>
            <source>Winner takes it all. Player discarding winning tile pays feeding penalty.</source>
            <translation>勝者がすべてを獲得します。和了牌を捨てたプレイヤーは放銃ペナルティを支払います。</translation>
        </message>
        <message>
            <source>Paying chart (points):</source>
            <translation>支払表 (点数):</translation>
        </message>
        <message>
            <source>Paying chart:</source>
            <translation>支払表:</translation>
        </message>
        <message>
            <source>Fans</source>
            <translation>翻</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>ロン</translation>
        </message>
        <message>
            <source>Self-draw</source>
            <translation>ツモ</translation>
        </message>
    </context>
    <context>
        <name>TablePreviewPlayersWidget</name>
        <message>
            <source>(empty)</source>
            <translation>(空席)</translation>
        </message>
    </context>
    <context>
        <name>TablePreviewWidget</name>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>(Practice)</source>
            <translation>(練習)</translation>
        </message>
    </context>
    <context>
        <name>TableSelector</name>
        <message>
            <source>Lobby</source>
            <translation>ロビー</translation>
        </message>
    </context>
    <context>
        <name>TableValue</name>
        <message>
            <source>bet: %1</source>
            <translation>賭け金: %1</translation>
        </message>
        <message>
            <source>max win: %1</source>
            <translation>最大獲得: %1</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>1st %1</source>
            <translation>1位 %1</translation>
        </message>
        <message>
            <source>2nd %1</source>
            <translation>2位 %1</translation>
        </message>
        <message>
            <source>3rd %1</source>
            <translation>3位 %1</translation>
        </message>
        <message>
            <source>4th %1</source>
            <translation>4位 %1</translation>
        </message>
        <message>
            <source>%1 (%2 reserved)</source>
            <translation>%1（%2 を確保）</translation>
        </message>
        <message>
            <source>%1/%2</source>
            <translation>%1/%2</translation>
        </message>
    </context>
    <context>
        <name>TileGraphics</name>
        <message>
            <source>Bamboo</source>
            <translation>竹</translation>
        </message>
        <message>
            <source>Green 1</source>
            <translation>緑 1</translation>
        </message>
        <message>
            <source>Red</source>
            <translation>赤</translation>
        </message>
        <message>
            <source>Green 2</source>
            <translation>緑 2</translation>
        </message>
        <message>
            <source>Dark wood</source>
            <translation>ダークウッド</translation>
        </message>
        <message>
            <source>Numbered</source>
            <translation>数字入り</translation>
        </message>
        <message>
            <source>Mixed numbered</source>
            <translation>一部数字入り</translation>
        </message>
        <message>
            <source>Without numbers</source>
            <translation>数字なし</translation>
        </message>
        <message>
            <source>Rustic numbered</source>
            <translation>素朴な数字入り</translation>
        </message>
        <message>
            <source>Simple tiles</source>
            <translation>シンプルな牌</translation>
        </message>
    </context>
    <context>
        <name>TournamentDetailDialog</name>
        <message>
            <source>Tournament is removed</source>
            <translation>このトーナメントは削除されました</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>情報</translation>
        </message>
        <message>
            <source>Round information</source>
            <translation>ラウンド情報</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>検索:</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>登録</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>登録解除</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>観戦</translation>
        </message>
        <message>
            <source>Status: %1</source>
            <translation>状態: %1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>参加費: %1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>賞金総額: %1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>ルール: %1</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>所要時間: %1</translation>
        </message>
        <message>
            <source>Registered players: %1</source>
            <translation>登録プレイヤー: %1</translation>
        </message>
        <message>
            <source>Registration closes: %1</source>
            <translation>登録締切: %1</translation>
        </message>
        <message>
            <source>Minimum players: %1</source>
            <translation>最少人数: %1</translation>
        </message>
        <message>
            <source>Maximum players: %1</source>
            <translation>最大人数: %1</translation>
        </message>
        <message>
            <source>Pauses: %1</source>
            <translation>休憩: %1</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>プレイヤー</translation>
        </message>
        <message>
            <source>Standings</source>
            <translation>順位</translation>
        </message>
        <message>
            <source>Payout structure</source>
            <translation>賞金配分</translation>
        </message>
        <message>
            <source>Tables</source>
            <translation>テーブル</translation>
        </message>
        <message>
            <source>Starts in: %1</source>
            <translation>開始まで: %1</translation>
        </message>
        <message>
            <source>Round %1</source>
            <translation>第 %1 ラウンド</translation>
        </message>
        <message>
            <source>Next break in: %1</source>
            <translation>次の休憩まで: %1</translation>
        </message>
        <message>
            <source>Ends in: %1</source>
            <translation>終了まで: %1</translation>
        </message>
        <message>
            <source>Next round in: %1</source>
            <translation>次のラウンドまで: %1</translation>
        </message>
    </context>
    <context>
        <name>TournamentInfo</name>
        <message>
            <source>Open</source>
            <translation>受付中</translation>
        </message>
        <message>
            <source>Closed</source>
            <translation>締切</translation>
        </message>
        <message>
            <source>Seating</source>
            <translation>着席中</translation>
        </message>
        <message>
            <source>Playing</source>
            <translation>対局中</translation>
        </message>
        <message>
            <source>Paused</source>
            <translation>一時停止</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>終了</translation>
        </message>
        <message>
            <source>Cancelled</source>
            <translation>中止</translation>
        </message>
        <message>
            <source>Aborted</source>
            <translation>打ち切り</translation>
        </message>
        <message>
            <source>&lt;undefined&gt;</source>
            <translation>&lt;未定義&gt;</translation>
        </message>
        <message>
            <source>%1/%2</source>
            <comment>%1 is number of registered players, %2 is max number of players in tournament</comment>
            <translation>%1/%2</translation>
        </message>
        <message>
            <source>%1x%2</source>
            <comment>i.e. 4x20 minutes, %1='4'', %2='20 minutes'</comment>
            <translation>%1×%2</translation>
        </message>
    </context>
    <context>
        <name>TournamentPreview</name>
        <message>
            <source>Please, choose a tournament in the list to your left!</source>
            <translation>左のリストからトーナメントを選んでください。</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>登録</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>登録解除</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>詳細</translation>
        </message>
        <message>
            <source>Tournament</source>
            <translation>トーナメント</translation>
        </message>
        <message>
            <source>%1</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>Status: %1</source>
            <translation>状態: %1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>参加費: %1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>賞金総額: %1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>ルール: %1</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>所要時間: %1</translation>
        </message>
        <message>
            <source>Pauses: %1</source>
            <translation>休憩: %1</translation>
        </message>
        <message>
            <source>Registered Players: %1</source>
            <translation>登録プレイヤー: %1</translation>
        </message>
        <message>
            <source>Starts in: %1</source>
            <translation>開始まで: %1</translation>
        </message>
    </context>
    <context>
        <name>TournamentPrizeStructureModel</name>
        <message>
            <source>#%1 - #%2</source>
            <translation>%1位 - %2位</translation>
        </message>
        <message>
            <source>(%1)</source>
            <translation>(%1)</translation>
        </message>
    </context>
    <context>
        <name>TournamentRankingModel</name>
        <message>
            <source>%1/%2/%3</source>
            <translation>%1/%2/%3</translation>
        </message>
        <message>
            <source>%1/%2</source>
            <translation>%1/%2</translation>
        </message>
    </context>
    <context>
        <name>TournamentsController</name>
        <message>
            <source>Failed</source>
            <translation>失敗しました</translation>
        </message>
        <message>
            <source>Denied</source>
            <translation>拒否されました</translation>
        </message>
        <message>
            <source>Insufficient Funds</source>
            <translation>残高不足</translation>
        </message>
        <message>
            <source>Tournament is full</source>
            <translation>トーナメントは満員です</translation>
        </message>
        <message>
            <source>Access Denied</source>
            <translation>アクセスが拒否されました</translation>
        </message>
        <message>
            <source>Already Registered</source>
            <translation>登録済みです</translation>
        </message>
        <message>
            <source>Tournament is running</source>
            <translation>トーナメントは進行中です</translation>
        </message>
        <message>
            <source>Register for tournament</source>
            <translation>トーナメントに登録</translation>
        </message>
        <message>
            <source>You don't have enough money on your account to join the tournament.
Do you want to make a deposit now?</source>
            <translation>トーナメントに参加するための残高が足りません。
今すぐ入金しますか?</translation>
        </message>
        <message>
            <source>Tournament '%1' is full</source>
            <translation>トーナメント「%1」は満員です</translation>
        </message>
        <message>
            <source>Tournament '%1' has already started</source>
            <translation>トーナメント「%1」はすでに始まっています</translation>
        </message>
        <message>
            <source>Registration for '%1' failed</source>
            <translation>「%1」への登録に失敗しました</translation>
        </message>
        <message>
            <source>Unregister from tournament</source>
            <translation>トーナメントの登録を取り消す</translation>
        </message>
        <message>
            <source>Unregister from tournament failed!
%1</source>
            <translation>トーナメントの登録取り消しに失敗しました。
%1</translation>
        </message>
        <message>
            <source>You have to make at least one real money deposit before playing '%1'.
Do you want to make a deposit now?</source>
            <translation>「%1」に参加するには、少なくとも一度リアルマネーの入金が必要です。
今すぐ入金しますか?</translation>
        </message>
        <message>
            <source>To play '%1' you have to</source>
            <translation>「%1」に参加するには、次のことが必要です</translation>
        </message>
        <message>
            <source>deposit money</source>
            <translation>入金する</translation>
        </message>
    </context>
    <context>
        <name>TournamentsLobbyModel</name>
        <message>
            <source>Start</source>
            <translation>開始</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>状態</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名前</translation>
        </message>
        <message>
            <source>Rules</source>
            <translation>ルール</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>プレイヤー</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>参加費</translation>
        </message>
        <message>
            <source>Pot</source>
            <translation>賞金総額</translation>
        </message>
    </context>
    <context>
        <name>TournamentsLobbyView</name>
        <message>
            <source>Rules</source>
            <translation>ルール</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>リーチ</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>香港式</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>MCR</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>クラシック</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>参加費</translation>
        </message>
        <message>
            <source>$0-$10</source>
            <translation>$0-$10</translation>
        </message>
        <message>
            <source>$11-$50</source>
            <translation>$11-$50</translation>
        </message>
        <message>
            <source>$51-</source>
            <translation>$51-</translation>
        </message>
        <message>
            <source>Practice</source>
            <translation>練習</translation>
        </message>
        <message>
            <source>View all available tournaments</source>
            <translation>すべてのトーナメントを表示</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>検索:</translation>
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
    <context>
        <name>WaitingForPlayersWidget</name>
        <message>
            <source>Waiting for players</source>
            <translation>プレイヤー待ち</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>テーブルを離れる</translation>
        </message>
        <message>
            <source>Invite players</source>
            <translation>プレイヤーを招待</translation>
        </message>
    </context>
    <context>
        <name>WaitingForPlayersWindow</name>
        <message numerus="yes">
            <source>Waiting for %n player(s) to join table.</source>
            <translation>
                <numerusform>あと %n 人のプレイヤーの参加を待っています。</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>WashoutWidget</name>
        <message>
            <source>Next hand starts in:</source>
            <translation>次の局の開始まで:</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>準備完了</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>テーブルを離れる</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>WashoutWindow</name>
        <message>
            <source>Nine honors or terminals.</source>
            <translation>九種九牌。</translation>
        </message>
        <message>
            <source>Four kongs.</source>
            <translation>四槓流局。</translation>
        </message>
        <message>
            <source>Same wind discard.</source>
            <translation>四風連打。</translation>
        </message>
        <message>
            <source>No-one declared win after all player declared riichi.</source>
            <translation>全員が立直し、誰も和了しませんでした。</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>準備完了</translation>
        </message>
        <message>
            <source>Next hand</source>
            <translation>次の局へ</translation>
        </message>
        <message>
            <source>Play (%1)</source>
            <translation>プレイ (%1)</translation>
        </message>
    </context>
    <context>
        <name>WatchingWindowWidget</name>
        <message>
            <source>Watching</source>
            <translation>観戦中</translation>
        </message>
        <message>
            <source>You've been unseated from this table.</source>
            <translation>このテーブルの席から外れました。</translation>
        </message>
        <message>
            <source>If you want to watch the game, just wait until it starts.</source>
            <translation>観戦する場合は、対局が始まるまでお待ちください。</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>参加</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>テーブルを離れる</translation>
        </message>
    </context>
</TS>
