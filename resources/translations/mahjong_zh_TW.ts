<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
    <context>
        <name>AvatarDialog</name>
        <message>
            <source>Choose avatar</source>
            <translation>選擇頭像</translation>
        </message>
        <message>
            <source>Avatar images can only be 64x64 pixels (will be scaled down if larger)</source>
            <translation>頭像圖片只能為 64×64 像素（較大的圖片將被縮小）</translation>
        </message>
        <message>
            <source>Custom...</source>
            <translation>自訂...</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>確定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Failed to change avatar</source>
            <translation>更換頭像失敗</translation>
        </message>
        <message>
            <source>Locate Avatar Image</source>
            <translation>選擇頭像圖片</translation>
        </message>
        <message>
            <source>Image files</source>
            <translation>圖片檔案</translation>
        </message>
        <message>
            <source>The file %1 is unreadable</source>
            <translation>無法讀取檔案 %1</translation>
        </message>
        <message>
            <source>The file %1 is an invalid image</source>
            <translation>檔案 %1 不是有效的圖片</translation>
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
            <translation>傳送</translation>
        </message>
        <message>
            <source>Manager chat</source>
            <translation>管理員聊天</translation>
        </message>
        <message>
            <source>Not connected</source>
            <translation>未連線</translation>
        </message>
        <message>
            <source>No player database</source>
            <translation>沒有玩家資料庫</translation>
        </message>
    </context>
    <context>
        <name>ComingEventPopup</name>
        <message>
            <source>Server will go down for maintenance in %1</source>
            <translation>伺服器將在 %1 後停機維護</translation>
        </message>
        <message>
            <source>You are registered for tournament starting in %1</source>
            <translation>您已報名的錦標賽將在 %1 後開始</translation>
        </message>
        <message>
            <source>Next tournament round starts in %1</source>
            <translation>錦標賽下一輪將在 %1 後開始</translation>
        </message>
        <message>
            <source>Current tournament round ends in %1</source>
            <translation>本輪錦標賽將在 %1 後結束</translation>
        </message>
    </context>
    <context>
        <name>ComingTournamentsWidget</name>
        <message>
            <source>Upcoming tournaments</source>
            <translation>即將開始的比賽</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>報名</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>取消報名</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>詳情</translation>
        </message>
    </context>
    <context>
        <name>CompactCityView</name>
        <message>
            <source>Remaining tiles</source>
            <translation>剩餘牌數</translation>
        </message>
    </context>
    <context>
        <name>CompactTableItem</name>
        <message>
            <source>Rules:</source>
            <translation>規則：</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>速度：</translation>
        </message>
        <message>
            <source>Buy-in:</source>
            <translation>買入：</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>最高贏取：</translation>
        </message>
        <message>
            <source>Players:</source>
            <translation>玩家：</translation>
        </message>
    </context>
    <context>
        <name>ConcealedActionDialog</name>
        <message>
            <source>Riichi</source>
            <translation>立直</translation>
        </message>
        <message>
            <source>Kong</source>
            <translation>槓</translation>
        </message>
        <message>
            <source>Pong to kong</source>
            <translation>加槓</translation>
        </message>
        <message>
            <source>Replace flower</source>
            <translation>補花</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>ConferenceView</name>
        <message>
            <source>Send</source>
            <translation>傳送</translation>
        </message>
    </context>
    <context>
        <name>ConferenceWidget</name>
        <message>
            <source>Not connected</source>
            <translation>未連線</translation>
        </message>
        <message>
            <source>Lobby chat unavailable</source>
            <translation>大廳聊天無法使用</translation>
        </message>
        <message>
            <source>Table chat only available to players</source>
            <translation>牌桌聊天僅限玩家使用</translation>
        </message>
        <message>
            <source>No error</source>
            <translation>沒有錯誤</translation>
        </message>
        <message>
            <source>Undefined error</source>
            <translation>未定義的錯誤</translation>
        </message>
        <message>
            <source>You've been banned from this room</source>
            <translation>您已被禁止進入此聊天室</translation>
        </message>
        <message>
            <source>The room is password protected</source>
            <translation>此聊天室受密碼保護</translation>
        </message>
        <message>
            <source>This is a members only room</source>
            <translation>此聊天室僅限成員</translation>
        </message>
        <message>
            <source>Your nickname is already in use in this room</source>
            <translation>您的暱稱已在此聊天室中使用</translation>
        </message>
        <message>
            <source>The room is full</source>
            <translation>聊天室已滿</translation>
        </message>
        <message>
            <source>The room is locked</source>
            <translation>聊天室已鎖定</translation>
        </message>
        <message>
            <source>The room doesn't exist</source>
            <translation>聊天室不存在</translation>
        </message>
        <message>
            <source>%1 joined the chat</source>
            <translation>%1 加入了聊天</translation>
        </message>
        <message>
            <source>%1 left the chat</source>
            <translation>%1 離開了聊天</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat</source>
            <translation>%1 已被禁止聊天</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat</source>
            <translation>%1 已被踢出聊天</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat due to %2</source>
            <translation>%1 因 %2 已被禁止聊天</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat due to %2</source>
            <translation>%1 因 %2 已被踢出聊天</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat by %2</source>
            <translation>%1 已被 %2 禁止聊天</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat by %2</source>
            <translation>%1 已被 %2 踢出聊天</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat by %2 due to %3</source>
            <translation>%1 因 %3 已被 %2 禁止聊天</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat by %2 due to %3</source>
            <translation>%1 因 %3 已被 %2 踢出聊天</translation>
        </message>
    </context>
    <context>
        <name>ConnectionManager</name>
        <message>
            <source>Unable to establish secure connection to server</source>
            <translation>無法與伺服器建立安全連線</translation>
        </message>
        <message>
            <source>Connection to port %1 on host %2 refused, retry?</source>
            <translation>主機 %2 的連接埠 %1 拒絕連線，是否重試？</translation>
        </message>
        <message>
            <source>Host %1 not found, retry?</source>
            <translation>找不到主機 %1，是否重試？</translation>
        </message>
        <message>
            <source>Network error</source>
            <translation>網路錯誤</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>成功</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>失敗</translation>
        </message>
        <message>
            <source>Denied</source>
            <translation>被拒絕</translation>
        </message>
        <message>
            <source>Already Seated</source>
            <translation>已入座</translation>
        </message>
        <message>
            <source>Plain string</source>
            <translation>純文字</translation>
        </message>
        <message>
            <source>Forbidden</source>
            <translation>禁止存取</translation>
        </message>
        <message>
            <source>User name already in use</source>
            <translation>使用者名稱已被使用</translation>
        </message>
        <message>
            <source>User name invalid</source>
            <translation>使用者名稱無效</translation>
        </message>
        <message>
            <source>Password invalid</source>
            <translation>密碼無效</translation>
        </message>
        <message>
            <source>Email already in use</source>
            <translation>電子郵件地址已被使用</translation>
        </message>
        <message>
            <source>Email invalid</source>
            <translation>電子郵件地址無效</translation>
        </message>
        <message>
            <source>Screen name already taken</source>
            <translation>暱稱已被使用</translation>
        </message>
        <message>
            <source>You have already chosen a screen name</source>
            <translation>您已經選擇了暱稱</translation>
        </message>
        <message>
            <source>Invalid screen name</source>
            <translation>暱稱無效</translation>
        </message>
        <message>
            <source>Too long or too short screen name</source>
            <translation>暱稱過長或過短</translation>
        </message>
        <message>
            <source>Screen name not found</source>
            <translation>找不到該暱稱</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>成功</translation>
        </message>
        <message>
            <source>Not registered</source>
            <translation>未報名</translation>
        </message>
        <message>
            <source>Tournament finished</source>
            <translation>錦標賽已結束</translation>
        </message>
        <message>
            <source>Registration not closed</source>
            <translation>報名尚未截止</translation>
        </message>
        <message>
            <source>Invalid state</source>
            <translation>狀態無效</translation>
        </message>
        <message>
            <source>The request could not be sent.</source>
            <translation>無法傳送請求。</translation>
        </message>
        <message>
            <source>The server's certificate does not match the host name %1.</source>
            <extracomment>%1 is the host name the client connected to</extracomment>
            <translation>伺服器的憑證與主機名稱 %1 不符。</translation>
        </message>
        <message>
            <source>The server's certificate is not trusted.</source>
            <translation>伺服器的憑證不受信任。</translation>
        </message>
        <message>
            <source>The server's certificate has expired.</source>
            <translation>伺服器的憑證已過期。</translation>
        </message>
    </context>
    <context>
        <name>CreateUserForm</name>
        <message>
            <source>Create New User</source>
            <translation>建立新使用者</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>使用者名稱</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>電子郵件</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>密碼</translation>
        </message>
        <message>
            <source>Repeat Password</source>
            <translation>再次輸入密碼</translation>
        </message>
        <message>
            <source>Create User</source>
            <translation>建立使用者</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CreateUserWindow</name>
        <message>
            <source>User name</source>
            <translation>使用者名稱</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>密碼</translation>
        </message>
        <message>
            <source>I'm over %L1 years old</source>
            <translation>我已年滿 %L1 歲</translation>
        </message>
        <message>
            <source>I accept the &lt;a style="%1" href="about:blank"&gt;terms and conditions&lt;/a&gt;</source>
            <translation>我接受&lt;a style="%1" href="about:blank"&gt;條款與細則&lt;/a&gt;</translation>
        </message>
        <message>
            <source>User name must contain between %1 and %2 characters</source>
            <translation>使用者名稱必須包含 %1 到 %2 個字元</translation>
        </message>
        <message>
            <source>Password must contain between %1 and %2 characters</source>
            <translation>密碼必須包含 %1 到 %2 個字元</translation>
        </message>
        <message>
            <source>Repeated password doesn't match</source>
            <translation>兩次輸入的密碼不一致</translation>
        </message>
        <message>
            <source>Register User</source>
            <translation>註冊使用者</translation>
        </message>
        <message>
            <source>Your account has been created. Please activate it with the link in the email we sent you, then log in.</source>
            <translation>您的帳戶已建立。請透過我們寄給您的電子郵件中的連結啟用帳戶，然後登入。</translation>
        </message>
    </context>
    <context>
        <name>DebugDialog</name>
        <message>
            <source>Reload css</source>
            <translation>重新載入 CSS</translation>
        </message>
        <message>
            <source>Debug info</source>
            <translation>偵錯資訊</translation>
        </message>
        <message>
            <source>Ping</source>
            <translation>Ping</translation>
        </message>
        <message>
            <source>Network</source>
            <translation>網路</translation>
        </message>
        <message>
            <source>Game:</source>
            <translation>遊戲：</translation>
        </message>
        <message>
            <source>Css</source>
            <translation>CSS</translation>
        </message>
        <message>
            <source>rx: %1 b/s</source>
            <translation>接收：%1 b/s</translation>
        </message>
        <message>
            <source>tx: %1 b/s</source>
            <translation>傳送：%1 b/s</translation>
        </message>
        <message>
            <source>%1ms (min %2, max %3, mean %4)</source>
            <translation>%1 毫秒（最小 %2，最大 %3，平均 %4）</translation>
        </message>
    </context>
    <context>
        <name>EmbeddedBrowser</name>
        <message>
            <source>Secure connection</source>
            <translation>安全連線</translation>
        </message>
        <message>
            <source>Insecure connection</source>
            <translation>不安全的連線</translation>
        </message>
    </context>
    <context>
        <name>EmptySeatWidget</name>
        <message>
            <source>Waiting for player</source>
            <translation>等待玩家</translation>
        </message>
    </context>
    <context>
        <name>FriendDetailView</name>
        <message>
            <source>Message</source>
            <translation>訊息</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>移除</translation>
        </message>
        <message>
            <source>Player is seated at:</source>
            <translation>玩家所在牌桌：</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>加入</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>觀戰</translation>
        </message>
        <message>
            <source>Friend Details</source>
            <translation>好友詳情</translation>
        </message>
    </context>
    <context>
        <name>FriendDetailWindow</name>
        <message>
            <source>%1 with status "%2"</source>
            <comment>%1 is availability type, %2 is user status message</comment>
            <translation>%1，狀態為「%2」</translation>
        </message>
        <message>
            <source>Friend details for %1</source>
            <translation>%1 的詳情</translation>
        </message>
    </context>
    <context>
        <name>FriendSearchView</name>
        <message>
            <source>Friend search results</source>
            <translation>好友搜尋結果</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>搜尋</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>加為好友</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>關閉</translation>
        </message>
    </context>
    <context>
        <name>FriendSearchWindow</name>
        <message>
            <source>User</source>
            <translation>使用者</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>加為好友</translation>
        </message>
        <message>
            <source>Add item to friends list</source>
            <translation>加入好友清單</translation>
        </message>
        <message>
            <source>Search error</source>
            <translation>搜尋錯誤</translation>
        </message>
        <message numerus="yes">
            <source>%Ln user(s) found</source>
            <translation>
                <numerusform>找到 %Ln 位使用者</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>FriendsRosterModel</name>
        <message>
            <source>offline</source>
            <translation>離線</translation>
        </message>
        <message>
            <source>online</source>
            <translation>線上</translation>
        </message>
        <message>
            <source>away</source>
            <translation>離開</translation>
        </message>
        <message>
            <source>talkative</source>
            <translation>健談</translation>
        </message>
        <message>
            <source>busy</source>
            <translation>忙碌</translation>
        </message>
        <message>
            <source>&lt;unknown availability&gt;</source>
            <translation>&lt;未知狀態&gt;</translation>
        </message>
        <message>
            <source>%1 is %2 with status "%3"</source>
            <comment>%1 is friend name, %2 is availability type, %3 is user status message</comment>
            <translation>%1 %2，狀態為「%3」</translation>
        </message>
        <message>
            <source>%1 is %2</source>
            <comment>%1 is friend name, %2 is availability type</comment>
            <translation>%1 %2</translation>
        </message>
    </context>
    <context>
        <name>FriendsView</name>
        <message>
            <source>Add friends and see when they are online!</source>
            <translation>新增好友，隨時了解他們是否在線上！</translation>
        </message>
        <message>
            <source>Friends</source>
            <translation>好友</translation>
        </message>
        <message>
            <source>Friend Details</source>
            <translation>好友詳情</translation>
        </message>
        <message>
            <source>Find friend</source>
            <translation>尋找好友</translation>
        </message>
    </context>
    <context>
        <name>FriendsWindow</name>
        <message>
            <source>Remove</source>
            <translation>移除</translation>
        </message>
        <message>
            <source>Remove user from list</source>
            <translation>從清單中移除使用者</translation>
        </message>
        <message>
            <source>You cannot add yourself to your friends.</source>
            <translation>無法將自己加為好友。</translation>
        </message>
        <message>
            <source>%1 is already in your friends list.</source>
            <extracomment>%1 is the friend's screen name</extracomment>
            <translation>%1 已在您的好友清單中。</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>加為好友</translation>
        </message>
    </context>
    <context>
        <name>GameWindow</name>
        <message>
            <source>Table does not exist</source>
            <translation>牌桌不存在</translation>
        </message>
        <message>
            <source>Table has been removed from server, press Ok to go back to lobby</source>
            <translation>牌桌已從伺服器移除，請按「確定」返回大廳</translation>
        </message>
        <message>
            <source>Kicked</source>
            <translation>已被踢出</translation>
        </message>
        <message>
            <source>You were kicked from the table.</source>
            <translation>您已被踢出牌桌。</translation>
        </message>
        <message>
            <source>You do not have enough funds to play another hand.
Do you want to make a deposit now?</source>
            <translation>您的資金不足以再打一局。
現在要存款嗎？</translation>
        </message>
        <message>
            <source>Server error</source>
            <translation>伺服器錯誤</translation>
        </message>
        <message>
            <source>A server error occured and the tournament will be aborted.
Check tournament rules for details regarding the distribution of the prize pool.</source>
            <translation>發生伺服器錯誤，錦標賽將被中止。
獎池分配的詳情請查閱錦標賽規則。</translation>
        </message>
        <message>
            <source>A server error occured and the game was aborted.
Your bet and fee will be repaid.</source>
            <translation>發生伺服器錯誤，遊戲已中止。
您的賭注和費用將被退還。</translation>
        </message>
        <message>
            <source>You were kicked from the table as the server will be unavailable due to mainenance.</source>
            <translation>由於伺服器將進行維護而無法使用，您已被踢出牌桌。</translation>
        </message>
        <message>
            <source>You were kicked from the table as it will be removed.</source>
            <translation>由於牌桌將被移除，您已被踢出牌桌。</translation>
        </message>
        <message>
            <source>%1 joined the table</source>
            <translation>%1 加入了牌桌</translation>
        </message>
        <message>
            <source>You've been unseated from this table.</source>
            <translation>您已離開此牌桌的座位。</translation>
        </message>
        <message>
            <source>%1 left the table</source>
            <translation>%1 離開了牌桌</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>離開牌桌</translation>
        </message>
        <message>
            <source>Table round ended</source>
            <translation>牌桌的一輪已結束</translation>
        </message>
        <message>
            <source>Tournament round ended</source>
            <translation>錦標賽的一輪已結束</translation>
        </message>
        <message>
            <source>The tournament round has ended, press Ok to go back to lobby</source>
            <translation>錦標賽的一輪已結束，請按「確定」返回大廳</translation>
        </message>
        <message>
            <source>Hand started</source>
            <translation>牌局開始</translation>
        </message>
        <message>
            <source>Hand ended in washout!</source>
            <translation>本局流局！</translation>
        </message>
        <message>
            <source>%1 declared mahjong!</source>
            <translation>%1 宣布和牌！</translation>
        </message>
        <message>
            <source>%1 and %2 declared mahjong!</source>
            <translation>%1 和 %2 宣布和牌！</translation>
        </message>
        <message>
            <source>%1, %2 and %3 declared mahjong!</source>
            <translation>%1、%2 和 %3 宣布和牌！</translation>
        </message>
        <message>
            <source>Are you sure you want to leave table %1?</source>
            <translation>確定要離開牌桌 %1 嗎？</translation>
        </message>
    </context>
    <context>
        <name>JoinDialog</name>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Accept</source>
            <translation>接受</translation>
        </message>
        <message>
            <source>Deposit</source>
            <translation>儲值</translation>
        </message>
        <message>
            <source>Tournament registration</source>
            <translation>比賽報名</translation>
        </message>
        <message>
            <source>Name: %1</source>
            <translation>名稱：%1</translation>
        </message>
        <message>
            <source>Start: %1</source>
            <translation>開始：%1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>買入：%1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>獎池：%1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>規則：%1</translation>
        </message>
        <message>
            <source>Registered Players: %1</source>
            <translation>已報名玩家：%1</translation>
        </message>
        <message>
            <source>Accepting the tournament will withdraw the buy-in from your account. If you choose to unregister from the tournament at a later time, but before the tournament starts, the buy-in will be refunded to your account.</source>
            <translation>接受後將從您的帳戶中扣除買入費用。如果您在比賽開始前取消報名，買入費用將退還至您的帳戶。</translation>
        </message>
        <message>
            <source>You do not have sufficient funds in your account to play. Please deposit more money to your account to continue playing.</source>
            <translation>您的帳戶餘額不足，無法參加。請向帳戶儲值後繼續。</translation>
        </message>
    </context>
    <context>
        <name>LobbySummary</name>
        <message>
            <source>Lobby</source>
            <translation>大廳</translation>
        </message>
        <message>
            <source>Latest logins:</source>
            <translation>最近登入：</translation>
        </message>
        <message>
            <source>Players online: %1</source>
            <translation>線上玩家：%1</translation>
        </message>
        <message>
            <source>Tables in play: %1</source>
            <translation>進行中的牌桌：%1</translation>
        </message>
    </context>
    <context>
        <name>LobbyView</name>
        <message>
            <source>Rules</source>
            <translation>規則</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>立直</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>香港麻將</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>國標麻將</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>經典</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>買入</translation>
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
            <translation>遊戲類型</translation>
        </message>
        <message>
            <source>Single hand</source>
            <translation>單局</translation>
        </message>
        <message>
            <source>A single hand without prevalent wind
Wind rotation between every hand</source>
            <translation>無圈風的單局
每局之間輪換風位</translation>
        </message>
        <message>
            <source>East only</source>
            <translation>東風戰</translation>
        </message>
        <message>
            <source>Only the east round is played
Prevalent wind is used
Final score is used for settlement calculations</source>
            <translation>只打東風圈
使用圈風
按最終得分結算</translation>
        </message>
        <message>
            <source>Full game</source>
            <translation>全莊</translation>
        </message>
        <message>
            <source>Two or four wind rounds, depending on ruleset, are played
Prevalent wind is used
Final score is used for settlement calculations</source>
            <translation>依規則打兩圈或四圈
使用圈風
按最終得分結算</translation>
        </message>
        <message>
            <source>View all available tables</source>
            <translation>顯示所有牌桌</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>尋找：</translation>
        </message>
    </context>
    <context>
        <name>LocalizationDb</name>
        <message>
            <source>Table(%1)</source>
            <translation>牌桌(%1)</translation>
        </message>
    </context>
    <context>
        <name>LoginForm</name>
        <message>
            <source>Log in to Mahjong</source>
            <translation>登入麻將</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>使用者名稱</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>密碼</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>登入</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>註冊</translation>
        </message>
        <message>
            <source>Choose language</source>
            <translation>選擇語言</translation>
        </message>
    </context>
    <context>
        <name>LoginWindow</name>
        <message>
            <source>&lt;a style="%1" href="about:blank"&gt;Reset password&lt;/a&gt;</source>
            <translation>&lt;a style="%1" href="about:blank"&gt;重設密碼&lt;/a&gt;</translation>
        </message>
        <message>
            <source>You are not allowed to login, please contact support.</source>
            <translation>您不被允許登入，請聯絡客服。</translation>
        </message>
        <message>
            <source>Server error!</source>
            <translation>伺服器錯誤！</translation>
        </message>
        <message>
            <source>You need to verify your email first! Please check your inbox for verification email. Contact support if problem persists.</source>
            <translation>您需要先驗證電子郵件地址！請查看收件匣中的驗證郵件。如果問題持續，請聯絡客服。</translation>
        </message>
        <message>
            <source>You have excluded yourself from playing. Contact support if this is incorrect.</source>
            <translation>您已設定自我禁玩。如有錯誤，請聯絡客服。</translation>
        </message>
        <message>
            <source>You have made 6 wrong login attempts. For security reasons your account will be inactive for 10 minutes.
If you do not remember your password please reset your password and wait for 10 minutes. If you still have problems please contact support.</source>
            <translation>您已登入失敗 6 次。基於安全考量，您的帳戶將停用 10 分鐘。
如果您忘記了密碼，請重設密碼並等待 10 分鐘。如果仍有問題，請聯絡客服。</translation>
        </message>
        <message>
            <source>Your IP address is blacklisted, please contact support.</source>
            <translation>您的 IP 位址已被列入黑名單，請聯絡客服。</translation>
        </message>
        <message>
            <source>Unknown login failure!</source>
            <translation>未知的登入錯誤！</translation>
        </message>
        <message>
            <source>Login failed</source>
            <translation>登入失敗</translation>
        </message>
        <message>
            <source>Connecting...</source>
            <translation>正在連線...</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>登入</translation>
        </message>
    </context>
    <context>
        <name>Mahjong</name>
        <message>
            <source>Concealed</source>
            <translation>暗牌</translation>
        </message>
        <message>
            <source>Green Dragon</source>
            <translation>青發</translation>
        </message>
        <message>
            <source>Red Dragon</source>
            <translation>紅中</translation>
        </message>
        <message>
            <source>White Dragon</source>
            <translation>白板</translation>
        </message>
        <message>
            <source>East Wind</source>
            <translation>東風</translation>
        </message>
        <message>
            <source>South Wind</source>
            <translation>南風</translation>
        </message>
        <message>
            <source>West Wind</source>
            <translation>西風</translation>
        </message>
        <message>
            <source>North Wind</source>
            <translation>北風</translation>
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
            <translation>條</translation>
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
            <translation>圈風：東</translation>
        </message>
        <message>
            <source>Prevalent wind: South</source>
            <translation>圈風：南</translation>
        </message>
        <message>
            <source>Prevalent wind: West</source>
            <translation>圈風：西</translation>
        </message>
        <message>
            <source>Prevalent wind: North</source>
            <translation>圈風：北</translation>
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
        <message>
            <source>%1</source>
            <comment>account balance</comment>
            <translation>%1</translation>
        </message>
        <message>
            <source>%1 (+%2 reserved)</source>
            <comment>account balance and reserved amount</comment>
            <translation>%1（另預留 %2）</translation>
        </message>
    </context>
    <context>
        <name>MahjongDialog</name>
        <message>
            <source>Form</source>
            <translation>表單</translation>
        </message>
    </context>
    <context>
        <name>MainView</name>
        <message>
            <source>My account</source>
            <translation>我的帳戶</translation>
        </message>
        <message>
            <source>Support</source>
            <translation>客服</translation>
        </message>
        <message>
            <source>Fullscreen</source>
            <translation>全螢幕</translation>
        </message>
        <message>
            <source>Toggle fullscreen</source>
            <translation>切換全螢幕</translation>
        </message>
        <message>
            <source>Ctrl+F</source>
            <comment>Toggle fullscreen</comment>
            <translation>Ctrl+F</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>結束</translation>
        </message>
        <message>
            <source>Cashier</source>
            <translation>儲值</translation>
        </message>
        <message>
            <source>Lobby chat</source>
            <translation>大廳聊天</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Resolution too low!</source>
            <translation>解析度過低！</translation>
        </message>
        <message>
            <source>You should have a resolution of at least 1024x768, you currently have %L1x%L2</source>
            <translation>解析度至少應為 1024x768，目前為 %L1x%L2</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>錯誤</translation>
        </message>
        <message>
            <source>The server closed the connection</source>
            <translation>伺服器關閉了連線</translation>
        </message>
        <message>
            <source>Forced logout</source>
            <translation>強制登出</translation>
        </message>
        <message>
            <source>You were forcefully logged out!</source>
            <translation>您已被強制登出！</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>失敗</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>結束</translation>
        </message>
        <message>
            <source>Are you sure you want to quit?</source>
            <translation>確定要結束嗎？</translation>
        </message>
        <message>
            <source>Windowed</source>
            <translation>視窗</translation>
        </message>
        <message>
            <source>Fullscreen</source>
            <translation>全螢幕</translation>
        </message>
        <message>
            <source>Local time is %1</source>
            <translation>本地時間 %1</translation>
        </message>
        <message>
            <source>Tournament starts in: %1</source>
            <translation>錦標賽開始於：%1</translation>
        </message>
        <message>
            <source>TM</source>
            <comment>Trademark abbreviation</comment>
            <translation>TM</translation>
        </message>
        <message>
            <source>Powered by Quillorna%1</source>
            <translation>由 Quillorna%1 提供技術支援</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>首頁</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>遊戲</translation>
        </message>
        <message>
            <source>Tournaments</source>
            <translation>錦標賽</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>Friends</source>
            <translation>好友</translation>
        </message>
        <message>
            <source>Game Guide</source>
            <translation>遊戲指南</translation>
        </message>
        <message>
            <source>Join game failed!</source>
            <translation>加入遊戲失敗！</translation>
        </message>
        <message>
            <source>Failed to join game.
Please try again in a little while.
If problem persists please contact support</source>
            <translation>加入遊戲失敗。
請稍後再試。
如果問題仍然存在，請聯絡客服</translation>
        </message>
        <message>
            <source>Rejoin Table</source>
            <translation>重新加入牌桌</translation>
        </message>
        <message>
            <source>Do you want to rejoin table %1?</source>
            <translation>要重新加入牌桌 %1 嗎？</translation>
        </message>
        <message>
            <source>Watch Table</source>
            <translation>觀看牌桌</translation>
        </message>
        <message>
            <source>Do you want to continue watching table %1?</source>
            <translation>要繼續觀看牌桌 %1 嗎？</translation>
        </message>
        <message>
            <source>Not allowed to join table</source>
            <translation>不允許加入牌桌</translation>
        </message>
        <message>
            <source>Join Error</source>
            <translation>加入錯誤</translation>
        </message>
        <message>
            <source>Table Full</source>
            <translation>牌桌已滿</translation>
        </message>
        <message>
            <source>Table In Play</source>
            <translation>牌桌正在進行中</translation>
        </message>
        <message>
            <source>You don't have enough money on your account to join the table.
Do you want to make a deposit now?</source>
            <translation>您的帳戶餘額不足，無法加入牌桌。
要現在儲值嗎？</translation>
        </message>
        <message>
            <source>A player with the same IP address as you has already joined the table.
Please contact the support to remedy the situation.</source>
            <translation>與您 IP 位址相同的玩家已加入該牌桌。
請聯絡客服解決。</translation>
        </message>
        <message>
            <source>You are not allowed to play on money tables.</source>
            <translation>您不允許在現金牌桌上遊戲。</translation>
        </message>
        <message>
            <source>You are not fully registered and therefore not allowed to play for money.
Do you want to complete your registration now?</source>
            <translation>您尚未完成註冊，因此不能進行現金遊戲。
要現在完成註冊嗎？</translation>
        </message>
        <message>
            <source>You are not allowed to play, server will be unavailable due to maintenance.</source>
            <translation>伺服器即將維護，暫時無法遊戲。</translation>
        </message>
        <message>
            <source>You are not allowed to play, the table will soon be removed.</source>
            <translation>該牌桌即將被移除，無法遊戲。</translation>
        </message>
        <message>
            <source>Join Failed</source>
            <translation>加入失敗</translation>
        </message>
        <message>
            <source>Join not allowed</source>
            <translation>不允許加入</translation>
        </message>
        <message>
            <source>Watch not allowed</source>
            <translation>不允許觀看</translation>
        </message>
        <message>
            <source>Table not accessible.</source>
            <translation>無法存取該牌桌。</translation>
        </message>
        <message>
            <source>Watch Failed</source>
            <translation>觀看失敗</translation>
        </message>
        <message>
            <source>You are already seated at table %L1.
Do you want to rejoin?</source>
            <translation>您已在牌桌 %L1 就座。
要重新加入嗎？</translation>
        </message>
        <message>
            <source>New tournament round - %1</source>
            <translation>錦標賽新一輪 - %1</translation>
        </message>
        <message>
            <source>Continuing tournament round - %1</source>
            <translation>錦標賽本輪繼續 - %1</translation>
        </message>
        <message>
            <source>You have been assigned to tournament table %1. Show now?</source>
            <translation>您已被分配到錦標賽牌桌 %1。現在顯示嗎？</translation>
        </message>
        <message>
            <source>You are assigned to tournament table %1. Show now?</source>
            <translation>您被分配在錦標賽牌桌 %1。現在顯示嗎？</translation>
        </message>
        <message>
            <source>System message</source>
            <translation>系統訊息</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>資訊</translation>
        </message>
        <message>
            <source>A server error occurred during tournament %1 and the tournament was aborted.
Check tournament rules for details regarding the distribution of the prize pool.</source>
            <translation>錦標賽 %1 期間發生伺服器錯誤，錦標賽已中止。
獎池分配詳情請查看錦標賽規則。</translation>
        </message>
        <message>
            <source>This is you</source>
            <translation>這是您</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>加入好友</translation>
        </message>
        <message>
            <source>You have %1</source>
            <translation>您有 %1</translation>
        </message>
        <message>
            <source>Registration</source>
            <translation>註冊</translation>
        </message>
        <message>
            <source>Tournament registration</source>
            <translation>錦標賽報名</translation>
        </message>
        <message>
            <source>Chat is not available</source>
            <translation>聊天無法使用</translation>
        </message>
        <message>
            <source>Friend is offline</source>
            <translation>好友離線</translation>
        </message>
        <message>
            <source>Watch table %1</source>
            <extracomment>%1 is table name</extracomment>
            <translation>觀看牌桌 %1</translation>
        </message>
        <message>
            <source>Friend is only playing at this table</source>
            <translation>好友僅在此牌桌遊戲</translation>
        </message>
        <message>
            <source>Friend is not playing</source>
            <translation>好友未在遊戲</translation>
        </message>
        <message>
            <source>Unfortunately you were among the last players to register for tournament '%1' and you have been
 unregistered to make sure every tournament table has exactly four players. Your buy-in and fee will be repaid.</source>
            <translation>很抱歉，您是最後報名錦標賽「%1」的玩家之一，
為確保每張錦標賽牌桌恰好有四名玩家，您的報名已被取消。您的買入和手續費將被退還。</translation>
        </message>
        <message>
            <source>You have been unregistered from tournament '%1' because you were offline when the registration closed.</source>
            <translation>由於報名截止時您不在線上，您已被取消錦標賽「%1」的報名。</translation>
        </message>
        <message>
            <source>Table %1 cannot be watched now (the server answered: %2).
It may have closed or be starting over. Choose another table in the lobby, or try again in a little while.</source>
            <translation>目前無法觀看牌桌 %1（伺服器回覆：%2）。
牌桌可能已關閉或正在重新開始。請在大廳選擇其他牌桌，或稍後再試。</translation>
        </message>
    </context>
    <context>
        <name>MeldAuction</name>
        <message>
            <source>Mahjong</source>
            <translation>胡牌</translation>
        </message>
        <message>
            <source>Alt+M</source>
            <comment>Mahjong</comment>
            <translation>Alt+M</translation>
        </message>
        <message>
            <source>Pass</source>
            <translation>過</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>關閉</translation>
        </message>
        <message>
            <source>Choose Meld</source>
            <translation>選擇面子</translation>
        </message>
        <message>
            <source>Rob the Kong</source>
            <translation>搶槓</translation>
        </message>
        <message>
            <source>Replace tiles</source>
            <translation>補牌</translation>
        </message>
    </context>
    <context>
        <name>MeldChoice</name>
        <message>
            <source>Chow Low</source>
            <translation>吃（低）</translation>
        </message>
        <message>
            <source>Alt+1</source>
            <comment>Chow Low</comment>
            <translation>Alt+1</translation>
        </message>
        <message>
            <source>Chow Mid</source>
            <translation>吃（中）</translation>
        </message>
        <message>
            <source>Alt+2</source>
            <comment>Chow Mid</comment>
            <translation>Alt+2</translation>
        </message>
        <message>
            <source>Chow Hi</source>
            <translation>吃（高）</translation>
        </message>
        <message>
            <source>Alt+3</source>
            <comment>Chow Hi</comment>
            <translation>Alt+3</translation>
        </message>
        <message>
            <source>Kong</source>
            <translation>槓</translation>
        </message>
        <message>
            <source>Alt+K</source>
            <comment>Kong</comment>
            <translation>Alt+K</translation>
        </message>
        <message>
            <source>Pong</source>
            <translation>碰</translation>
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
            <translation>有新版本可用</translation>
        </message>
        <message>
            <source>A new version is available!</source>
            <translation>發現新版本！</translation>
        </message>
        <message>
            <source>Waiting for update...</source>
            <translation>正在等待更新...</translation>
        </message>
        <message>
            <source>Click here to download new version!</source>
            <translation>按一下這裡下載新版本！</translation>
        </message>
        <message>
            <source>Download error</source>
            <translation>下載錯誤</translation>
        </message>
        <message>
            <source>Download failed: %1.</source>
            <translation>下載失敗：%1。</translation>
        </message>
        <message>
            <source>the address %1 is not secure</source>
            <translation>位址 %1 不安全</translation>
        </message>
        <message>
            <source>the address %1 names no file</source>
            <translation>位址 %1 未指向任何檔案</translation>
        </message>
        <message>
            <source>Unable to open file %1: %2.</source>
            <translation>無法開啟檔案 %1：%2。</translation>
        </message>
        <message>
            <source>Client download</source>
            <translation>用戶端下載</translation>
        </message>
        <message>
            <source>Download failed: %1 %2</source>
            <translation>下載失敗：%1 %2</translation>
        </message>
        <message>
            <source>received %1 of %2 bytes</source>
            <translation>已接收 %1 位元組，共 %2 位元組</translation>
        </message>
        <message>
            <source>Install error</source>
            <translation>安裝錯誤</translation>
        </message>
        <message>
            <source>Couldn't start the installer!</source>
            <translation>無法啟動安裝程式！</translation>
        </message>
    </context>
    <context>
        <name>PlayerDb</name>
        <message>
            <source>The request could not be sent.</source>
            <translation>無法傳送請求。</translation>
        </message>
    </context>
    <context>
        <name>PlayerInactiveWidget</name>
        <message>
            <source>Player inactive</source>
            <translation>玩家未活動</translation>
        </message>
        <message>
            <source>Reactivate</source>
            <translation>恢復</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>離開牌桌</translation>
        </message>
        <message>
            <source>You have been inactive, and will therefore automatically stand down. Please press reactivate to regain control.</source>
            <translation>您長時間未操作，將自動退出對局。請點擊「恢復」以重新取得控制。</translation>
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
                <numerusform>分</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>PreferencesView</name>
        <message>
            <source>Change your settings below, changes will take effect immediately.</source>
            <translation>請在下方變更設定，變更將立即生效。</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>語言</translation>
        </message>
        <message>
            <source>Game</source>
            <translation>遊戲</translation>
        </message>
        <message>
            <source>Auto replace bonus tiles</source>
            <translation>自動補花</translation>
        </message>
        <message>
            <source>Only applicable on MCR rules</source>
            <translation>僅適用於國標麻將規則</translation>
        </message>
        <message>
            <source>Auto-close score dialogs</source>
            <translation>自動關閉計分視窗</translation>
        </message>
        <message>
            <source>Controls if score dialogs are automatically closed when a new round begins</source>
            <translation>設定新一局開始時是否自動關閉計分視窗</translation>
        </message>
        <message>
            <source>Sounds</source>
            <translation>聲音</translation>
        </message>
        <message>
            <source>Animations</source>
            <translation>動畫</translation>
        </message>
        <message>
            <source>Show full wall</source>
            <translation>顯示完整牌牆</translation>
        </message>
        <message>
            <source>Show table invites</source>
            <translation>顯示牌桌邀請</translation>
        </message>
        <message>
            <source>Click table to discard tile</source>
            <translation>點擊牌桌打出牌</translation>
        </message>
        <message>
            <source>Controls if the last drawn tile may be discarded by clicking on the table</source>
            <translation>設定是否可以透過點擊牌桌打出最後摸到的牌</translation>
        </message>
        <message>
            <source>Player</source>
            <translation>玩家</translation>
        </message>
        <message>
            <source>Choose avatar...</source>
            <translation>選擇頭像...</translation>
        </message>
        <message>
            <source>Tile graphics</source>
            <translation>麻將牌圖案</translation>
        </message>
        <message>
            <source>Face</source>
            <translation>牌面</translation>
        </message>
        <message>
            <source>Back</source>
            <translation>牌背</translation>
        </message>
    </context>
    <context>
        <name>RoundScoreBoard</name>
        <message>
            <source>Close</source>
            <translation>關閉</translation>
        </message>
        <message>
            <source>Round %L1/%L2</source>
            <translation>第 %L1/%L2 輪</translation>
        </message>
        <message>
            <source>Round results</source>
            <translation>本輪結果</translation>
        </message>
        <message>
            <source>Tournament 1</source>
            <translation>錦標賽 1</translation>
        </message>
        <message>
            <source>Round 1</source>
            <translation>第 1 輪</translation>
        </message>
    </context>
    <context>
        <name>RoundScoreWidget</name>
        <message>
            <source>Round balance:</source>
            <translation>本輪收支：</translation>
        </message>
        <message>
            <source>Mahjong points:</source>
            <translation>麻將分：</translation>
        </message>
        <message>
            <source>Round results:</source>
            <translation>本輪結果：</translation>
        </message>
        <message>
            <source>Tournament points:</source>
            <translation>錦標賽積分：</translation>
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
            <translation>得分</translation>
        </message>
        <message>
            <source>Winning Hand</source>
            <translation>和牌</translation>
        </message>
        <message>
            <source>2:nd place</source>
            <translation>第2名</translation>
        </message>
        <message>
            <source>3:rd place</source>
            <translation>第3名</translation>
        </message>
        <message>
            <source>4:th place</source>
            <translation>第4名</translation>
        </message>
        <message>
            <source>Dora/kan dora tiles</source>
            <translation>寶牌/槓寶牌</translation>
        </message>
        <message>
            <source>Ura dora tiles</source>
            <translation>裏寶牌</translation>
        </message>
        <message>
            <source>Next hand starts in:</source>
            <translation>下一局開始於：</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>準備</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>關閉</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>離開牌桌</translation>
        </message>
        <message>
            <source>Next hand</source>
            <translation>下一局</translation>
        </message>
        <message>
            <source>Play (%1)</source>
            <translation>開始（%1）</translation>
        </message>
        <message>
            <source>Points:</source>
            <translation>分數：</translation>
        </message>
        <message>
            <source>Fans:</source>
            <translation>番：</translation>
        </message>
        <message>
            <source>Doubles:</source>
            <translation>翻：</translation>
        </message>
        <message>
            <source>Limit hands:</source>
            <translation>滿貫牌型：</translation>
        </message>
        <message>
            <source>Bonus points:</source>
            <translation>獎勵分：</translation>
        </message>
        <message>
            <source>Hand Score</source>
            <translation>牌型得分</translation>
        </message>
        <message>
            <source>Settlement</source>
            <translation>結算</translation>
        </message>
        <message>
            <source>Current Score</source>
            <translation>目前得分</translation>
        </message>
        <message>
            <source>Payment</source>
            <translation>付款</translation>
        </message>
        <message>
            <source>Losing hand</source>
            <translation>未和牌</translation>
        </message>
        <message>
            <source>Ready hand</source>
            <translation>聽牌</translation>
        </message>
        <message>
            <source>Winning hand</source>
            <translation>和牌</translation>
        </message>
    </context>
    <context>
        <name>Scores</name>
        <message>
            <source>Bonus</source>
            <translation>獎勵分</translation>
        </message>
        <message>
            <source>Going mahjong</source>
            <translation>胡牌</translation>
        </message>
        <message>
            <source>Kong of simples</source>
            <translation>中張明槓</translation>
        </message>
        <message>
            <source>Kong of terminals</source>
            <translation>老頭明槓</translation>
        </message>
        <message>
            <source>Kong of honors</source>
            <translation>字牌明槓</translation>
        </message>
        <message>
            <source>Concealed kong of simples</source>
            <translation>中張暗槓</translation>
        </message>
        <message>
            <source>Concealed kong of terminals</source>
            <translation>老頭暗槓</translation>
        </message>
        <message>
            <source>Concealed kong of honors</source>
            <translation>字牌暗槓</translation>
        </message>
        <message>
            <source>Pong of simples</source>
            <translation>中張明刻</translation>
        </message>
        <message>
            <source>Pong of terminals</source>
            <translation>老頭明刻</translation>
        </message>
        <message>
            <source>Pong of honors</source>
            <translation>字牌明刻</translation>
        </message>
        <message>
            <source>Concealed pong of simples</source>
            <translation>中張暗刻</translation>
        </message>
        <message>
            <source>Concealed pong of terminals</source>
            <translation>老頭暗刻</translation>
        </message>
        <message>
            <source>Concealed pong of honors</source>
            <translation>字牌暗刻</translation>
        </message>
        <message>
            <source>Chow</source>
            <translation>順子</translation>
        </message>
        <message>
            <source>Pair</source>
            <translation>對子</translation>
        </message>
        <message>
            <source>Pair of dragons</source>
            <translation>箭牌對子</translation>
        </message>
        <message>
            <source>Pair in own and prevailing wind</source>
            <translation>門風兼圈風對子</translation>
        </message>
        <message>
            <source>Pair in own wind</source>
            <translation>門風對子</translation>
        </message>
        <message>
            <source>Pair in prevailing wind</source>
            <translation>圈風對子</translation>
        </message>
        <message>
            <source>Filling only place</source>
            <translation>獨聽</translation>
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
            <translation>槓上梅花</translation>
        </message>
        <message>
            <source>Kong on kong</source>
            <translation>槓上槓</translation>
        </message>
        <message>
            <source>Thirteen unique wonders</source>
            <translation>十三么</translation>
        </message>
        <message>
            <source>Wriggly snake</source>
            <translation>長蛇</translation>
        </message>
        <message>
            <source>Imperial jade</source>
            <translation>綠一色</translation>
        </message>
        <message>
            <source>All honors</source>
            <translation>字一色</translation>
        </message>
        <message>
            <source>Fourfold plenty</source>
            <translation>四槓</translation>
        </message>
        <message>
            <source>Heads and tails</source>
            <translation>清么九</translation>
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
            <translation>九蓮寶燈</translation>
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
            <translation>么九刻</translation>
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
            <translation>邊張</translation>
        </message>
        <message>
            <source>Closed wait</source>
            <translation>坎張</translation>
        </message>
        <message>
            <source>Single wait</source>
            <translation>單釣將</translation>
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
            <translation>四歸一</translation>
        </message>
        <message>
            <source>Seat wind</source>
            <translation>門風刻</translation>
        </message>
        <message>
            <source>Prevalent wind</source>
            <translation>圈風刻</translation>
        </message>
        <message>
            <source>Concealed hand</source>
            <translation>門前清</translation>
        </message>
        <message>
            <source>Double pong</source>
            <translation>雙同刻</translation>
        </message>
        <message>
            <source>Two concealed pongs</source>
            <translation>雙暗刻</translation>
        </message>
        <message>
            <source>Concealed kong</source>
            <translation>暗槓</translation>
        </message>
        <message>
            <source>All simples</source>
            <translation>斷么</translation>
        </message>
        <message>
            <source>Outside hand</source>
            <translation>全帶么</translation>
        </message>
        <message>
            <source>Fully concealed hand</source>
            <translation>不求人</translation>
        </message>
        <message>
            <source>Two melded kongs</source>
            <translation>雙明槓</translation>
        </message>
        <message>
            <source>Last tile</source>
            <translation>和絕張</translation>
        </message>
        <message>
            <source>One melded one concealed kong</source>
            <translation>明暗槓</translation>
        </message>
        <message>
            <source>Two dragons</source>
            <translation>雙箭刻</translation>
        </message>
        <message>
            <source>Melded hand</source>
            <translation>全求人</translation>
        </message>
        <message>
            <source>All types</source>
            <translation>五門齊</translation>
        </message>
        <message>
            <source>Mixed shifted chows</source>
            <translation>三色三步高</translation>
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
            <translation>雙暗槓</translation>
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
            <translation>小於五</translation>
        </message>
        <message>
            <source>Upper four</source>
            <translation>大於五</translation>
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
            <translation>三色雙龍會</translation>
        </message>
        <message>
            <source>Pure shifted chows</source>
            <translation>一色三步高</translation>
        </message>
        <message>
            <source>All fives</source>
            <translation>全帶五</translation>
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
            <translation>七對</translation>
        </message>
        <message>
            <source>Greater honors and knitted tiles</source>
            <translation>七星不靠</translation>
        </message>
        <message>
            <source>All even pungs</source>
            <translation>全雙刻</translation>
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
            <translation>一色四步高</translation>
        </message>
        <message>
            <source>Three kongs</source>
            <translation>三槓</translation>
        </message>
        <message>
            <source>All terminals and honors</source>
            <translation>混么九</translation>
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
            <translation>清么九</translation>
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
            <translation>一色雙龍會</translation>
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
            <translation>綠一色</translation>
        </message>
        <message>
            <source>Nine gates</source>
            <translation>九蓮寶燈</translation>
        </message>
        <message>
            <source>Four kongs</source>
            <translation>四槓</translation>
        </message>
        <message>
            <source>Seven shifted pairs</source>
            <translation>連七對</translation>
        </message>
        <message>
            <source>Thirteen orphans</source>
            <translation>十三么</translation>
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
            <translation>箭牌刻子</translation>
        </message>
        <message>
            <source>Kong of dragons</source>
            <translation>箭牌槓子</translation>
        </message>
        <message>
            <source>Pong in own wind</source>
            <translation>門風刻子</translation>
        </message>
        <message>
            <source>Kong in own wind</source>
            <translation>門風槓子</translation>
        </message>
        <message>
            <source>Pong in prevaling wind</source>
            <translation>圈風刻子</translation>
        </message>
        <message>
            <source>Kong in prevaling wind</source>
            <translation>圈風槓子</translation>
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
            <translation>四花齊全</translation>
        </message>
        <message>
            <source>Bouqet of seasons</source>
            <translation>四季齊全</translation>
        </message>
        <message>
            <source>Bouqet of flowers and seasons</source>
            <translation>花季八張齊全</translation>
        </message>
        <message>
            <source>Pair of bonus tiles</source>
            <translation>一對花牌</translation>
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
            <translation>平胡</translation>
        </message>
        <message>
            <source>No chows</source>
            <translation>對對胡</translation>
        </message>
        <message>
            <source>One suit only</source>
            <translation>單一花色</translation>
        </message>
        <message>
            <source>Major tiles any pair</source>
            <translation>么九面子（將不限）</translation>
        </message>
        <message>
            <source>Major tiles only</source>
            <translation>混么九</translation>
        </message>
        <message>
            <source>Clear suit</source>
            <translation>清一色</translation>
        </message>
        <message>
            <source>Robbing the kong</source>
            <translation>搶槓和</translation>
        </message>
        <message>
            <source>Closed ron</source>
            <translation>門前榮和</translation>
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
            <translation>一發</translation>
        </message>
        <message>
            <source>Terminals in all sets</source>
            <translation>純全帶么九</translation>
        </message>
        <message>
            <source>Twice pure double chows</source>
            <translation>二盃口</translation>
        </message>
        <message>
            <source>Yakuman</source>
            <translation>役滿</translation>
        </message>
        <message>
            <source>Daburu riichi</source>
            <translation>兩立直</translation>
        </message>
        <message>
            <source>Dora</source>
            <translation>寶牌</translation>
        </message>
        <message>
            <source>Ura dora</source>
            <translation>裏寶牌</translation>
        </message>
        <message>
            <source>Open pinfu</source>
            <translation>副露平和</translation>
        </message>
        <message>
            <source>Pong in north wind</source>
            <translation>北風刻子</translation>
        </message>
        <message>
            <source>No bonus tiles</source>
            <translation>無花</translation>
        </message>
        <message>
            <source>All flowers</source>
            <translation>全花</translation>
        </message>
        <message>
            <source>All seasons</source>
            <translation>全季</translation>
        </message>
        <message>
            <source>Flower hand</source>
            <translation>花胡</translation>
        </message>
        <message>
            <source>Season tile</source>
            <translation>季牌</translation>
        </message>
        <message>
            <source>Flower tile</source>
            <translation>花牌</translation>
        </message>
        <message>
            <source>Repeat counter</source>
            <translation>本場數</translation>
        </message>
        <message>
            <source>Riichi bet</source>
            <translation>立直棒</translation>
        </message>
        <message>
            <source>UNKNOWN SCORE NAME</source>
            <translation>未知的得分名稱</translation>
        </message>
        <message>
            <source>UNKNOWN DOUBLE NAME</source>
            <translation>未知的番種名稱</translation>
        </message>
        <message>
            <source>UNKNOWN LIMIT NAME</source>
            <translation>未知的滿貫牌型名稱</translation>
        </message>
        <message>
            <source>UNKNOWN BONUS NAME</source>
            <translation>未知的加分名稱</translation>
        </message>
    </context>
    <context>
        <name>SeatedWindow</name>
        <message numerus="yes">
            <source>You will automatically be unseated from this table in %Ln second(s)</source>
            <translation>
                <numerusform>%Ln 秒後您將自動離開此牌桌的座位</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>SeatedWindowWidget</name>
        <message>
            <source>You have been seated</source>
            <translation>您已入座</translation>
        </message>
        <message>
            <source>Rules:</source>
            <translation>規則：</translation>
        </message>
        <message>
            <source>Bet:</source>
            <translation>底注：</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>最高贏額：</translation>
        </message>
        <message>
            <source>Place bonus:</source>
            <translation>名次獎金：</translation>
        </message>
        <message>
            <source>Feeding penalty:</source>
            <translation>放銃罰金：</translation>
        </message>
        <message>
            <source>Number of players:</source>
            <translation>玩家人數：</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>速度：</translation>
        </message>
        <message>
            <source>If you discard the winning tile, you will pay the feeding penalty.</source>
            <translation>如果您打出別人和的牌，您將支付放銃罰金。</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>開始</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>離開牌桌</translation>
        </message>
    </context>
    <context>
        <name>ServerInfo</name>
        <message>
            <source>Server is down for maintenance</source>
            <translation>伺服器維護中</translation>
        </message>
        <message>
            <source>Server is down for unknown reasons</source>
            <translation>伺服器因不明原因停止運作</translation>
        </message>
    </context>
    <context>
        <name>SetScreennameDialog</name>
        <message>
            <source>Set screen name</source>
            <translation>設定暱稱</translation>
        </message>
        <message>
            <source>Please enter new screen name.</source>
            <translation>請輸入新的暱稱。</translation>
        </message>
        <message>
            <source>This name will be shown to other players. Please be careful when choosing your screen name as we do not allow changes for security reasons.</source>
            <translation>此名稱將顯示給其他玩家。基於安全考量，暱稱設定後不可更改，請謹慎選擇。</translation>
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
            <translation>離開牌桌</translation>
        </message>
        <message>
            <source>Chat</source>
            <translation>聊天</translation>
        </message>
        <message>
            <source>Hand Id: %1</source>
            <translation>牌局編號：%1</translation>
        </message>
        <message>
            <source>Round %L1 of %L2</source>
            <translation>第 %L1 輪，共 %L2 輪</translation>
        </message>
        <message>
            <source>1st player is East</source>
            <translation>第 1 位玩家為東家</translation>
        </message>
        <message>
            <source>2nd player is East</source>
            <translation>第 2 位玩家為東家</translation>
        </message>
        <message>
            <source>3rd player is East</source>
            <translation>第 3 位玩家為東家</translation>
        </message>
        <message>
            <source>4th player is East</source>
            <translation>第 4 位玩家為東家</translation>
        </message>
        <message>
            <source>Wind round %L1 of %L2</source>
            <translation>第 %L1 圈，共 %L2 圈</translation>
        </message>
        <message>
            <source>No round playing</source>
            <translation>目前沒有進行中的輪次</translation>
        </message>
        <message>
            <source>now</source>
            <translation>現在</translation>
        </message>
        <message>
            <source>Round ends in %1</source>
            <translation>本輪還剩 %1 結束</translation>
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
            <translation>正在初始化...</translation>
        </message>
        <message>
            <source>Downtime</source>
            <translation>停機</translation>
        </message>
        <message>
            <source>Checking for updates...</source>
            <translation>正在檢查更新...</translation>
        </message>
        <message>
            <source>Starting...</source>
            <translation>正在啟動...</translation>
        </message>
    </context>
    <context>
        <name>TableCapacity</name>
        <message>
            <source>%L2 of %L3 players seated</source>
            <translation>%L3 個座位已坐 %L2 人</translation>
        </message>
    </context>
    <context>
        <name>TableInfo</name>
        <message>
            <source>Single hand</source>
            <translation>單局</translation>
        </message>
        <message>
            <source>Tournament</source>
            <translation>錦標賽</translation>
        </message>
        <message>
            <source>Full game</source>
            <translation>全莊</translation>
        </message>
        <message>
            <source>East only</source>
            <translation>東風戰</translation>
        </message>
        <message>
            <source> single hand</source>
            <translation> 單局</translation>
        </message>
        <message>
            <source> tournament</source>
            <translation> 錦標賽</translation>
        </message>
        <message>
            <source> full game</source>
            <translation> 全莊</translation>
        </message>
        <message>
            <source> east only</source>
            <translation> 東風戰</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>經典</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>國標麻將</translation>
        </message>
        <message>
            <source>EMA Riichi</source>
            <translation>EMA 立直</translation>
        </message>
        <message>
            <source>Japanese Riichi</source>
            <translation>日本立直</translation>
        </message>
        <message>
            <source>Kansai Riichi</source>
            <translation>關西立直</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>香港麻將</translation>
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
                <numerusform>%1-%n 番</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 (%2)</source>
            <translation>%1（%2）</translation>
        </message>
        <message>
            <source>%1/Chinese Official/International</source>
            <translation>%1/國標/國際</translation>
        </message>
    </context>
    <context>
        <name>TableInvitationDialog</name>
        <message>
            <source>Table invitation</source>
            <translation>牌桌邀請</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>是</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>觀戰</translation>
        </message>
        <message>
            <source>No</source>
            <translation>否</translation>
        </message>
        <message>
            <source>Hi %1</source>
            <translation>你好，%1</translation>
        </message>
        <message>
            <source>Would you like to play a free %L1-player %2 %3 game?</source>
            <translation>要參加一場免費的%L1人%2%3嗎？</translation>
        </message>
        <message>
            <source>Would you like to play a %1 %L2-player %3 %4 game?</source>
            <translation>要以%1參加一場%L2人%3%4嗎？</translation>
        </message>
    </context>
    <context>
        <name>TableInviteDialog</name>
        <message>
            <source>Invite players</source>
            <translation>邀請玩家</translation>
        </message>
        <message>
            <source>Invite</source>
            <translation>邀請</translation>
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
底注：%5</translation>
        </message>
        <message>
            <source>Max win: %1</source>
            <translation>最高贏額：%1</translation>
        </message>
        <message>
            <source>Place bonus: %1</source>
            <translation>名次獎金：%1</translation>
        </message>
        <message>
            <source>Feeding penalty: %1</source>
            <translation>放槍罰金：%1</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>牌桌</translation>
        </message>
        <message>
            <source>Rules</source>
            <translation>規則</translation>
        </message>
        <message>
            <source>Game Type</source>
            <translation>對局類型</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>玩家</translation>
        </message>
        <message>
            <source>Bet</source>
            <translation>底注</translation>
        </message>
        <message>
            <source>Max win</source>
            <translation>最高贏額</translation>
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
            <translation>請從左側列表中選擇一張牌桌！</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>最高贏取：</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>加入</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>觀戰</translation>
        </message>
        <message>
            <source>Reserved:</source>
            <translation>預留：</translation>
        </message>
        <message>
            <source>Game duration:</source>
            <translation>牌局時長：</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>速度：</translation>
        </message>
        <message>
            <source>Payout:</source>
            <translation>派彩：</translation>
        </message>
        <message>
            <source>Feeding penalty:</source>
            <translation>放銃罰金：</translation>
        </message>
        <message>
            <source>Winner takes it all.</source>
            <translation>贏家通吃。</translation>
        </message>
        <message>
            <source>The pot is divided among players based on final score.</source>
            <translation>獎池按最終得分分配給玩家。</translation>
        </message>
        <message>
            <source>Payout/Place Bonus:</source>
            <translation>派彩/名次獎金：</translation>
        </message>
        <message>
            <source>The pot is divided among players based on final score. Players are ranked by score to get or pay place bonus. See table on the right.</source>
            <translation>獎池按最終得分分配給玩家。玩家按得分排名，獲得或支付名次獎金。見右側表格。</translation>
        </message>
        <message>
            <source>1st</source>
            <translation>第1名</translation>
        </message>
        <message>
            <source>2nd</source>
            <translation>第2名</translation>
        </message>
        <message>
            <source>3rd</source>
            <translation>第3名</translation>
        </message>
        <message>
            <source>4th</source>
            <translation>第4名</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>牌桌</translation>
        </message>
        <message numerus="yes">
            <source>%1 (Max loss, at -%n point(s) or lower)</source>
            <translation>
                <numerusform>%1（最大損失，-%n 分或更低時）</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 (Max loss, at %n point(s) or lower)</source>
            <translation>
                <numerusform>%1（最大損失，%n 分或更低時）</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 (Max loss)</source>
            <translation>%1（最大損失）</translation>
        </message>
        <message>
            <source>(%1 to the pot, %2 reserved for feeding penalty.)</source>
            <translation>（%1 進入獎池，%2 預留作放銃罰金。）</translation>
        </message>
        <message>
            <source>(%1 to the pot)</source>
            <translation>（%1 進入獎池）</translation>
        </message>
        <message>
            <source>(%1 to the pot.)</source>
            <translation>（%1 進入獎池。）</translation>
        </message>
        <message>
            <source>(%1 to the pot, %2 reserved for place bonus.)</source>
            <translation>（%1 進入獎池，%2 預留作名次獎金。）</translation>
        </message>
        <message>
            <source>%1-%2 min</source>
            <translation>%1-%2 分鐘</translation>
        </message>
        <message>
            <source>Winner takes it all. Player discarding winning tile pays feeding penalty.</source>
            <translation>贏家通吃。打出和牌的玩家支付放銃罰金。</translation>
        </message>
        <message>
            <source>Paying chart (points):</source>
            <translation>支付表（分數）：</translation>
        </message>
        <message>
            <source>Paying chart:</source>
            <translation>支付表：</translation>
        </message>
        <message>
            <source>Fans</source>
            <translation>番</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>放銃</translation>
        </message>
        <message>
            <source>Self-draw</source>
            <translation>自摸</translation>
        </message>
    </context>
    <context>
        <name>TablePreviewPlayersWidget</name>
        <message>
            <source>(empty)</source>
            <translation>(空位)</translation>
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
            <translation>（練習）</translation>
        </message>
    </context>
    <context>
        <name>TableSelector</name>
        <message>
            <source>Lobby</source>
            <translation>大廳</translation>
        </message>
    </context>
    <context>
        <name>TableValue</name>
        <message>
            <source>bet: %1</source>
            <translation>底注：%1</translation>
        </message>
        <message>
            <source>max win: %1</source>
            <translation>最高贏額：%1</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>1st %1</source>
            <translation>第1名 %1</translation>
        </message>
        <message>
            <source>2nd %1</source>
            <translation>第2名 %1</translation>
        </message>
        <message>
            <source>3rd %1</source>
            <translation>第3名 %1</translation>
        </message>
        <message>
            <source>4th %1</source>
            <translation>第4名 %1</translation>
        </message>
        <message>
            <source>%1 (%2 reserved)</source>
            <translation>%1（預留 %2）</translation>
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
            <translation>竹子</translation>
        </message>
        <message>
            <source>Green 1</source>
            <translation>綠色 1</translation>
        </message>
        <message>
            <source>Red</source>
            <translation>紅色</translation>
        </message>
        <message>
            <source>Green 2</source>
            <translation>綠色 2</translation>
        </message>
        <message>
            <source>Dark wood</source>
            <translation>深色木紋</translation>
        </message>
        <message>
            <source>Numbered</source>
            <translation>帶數字</translation>
        </message>
        <message>
            <source>Mixed numbered</source>
            <translation>部分帶數字</translation>
        </message>
        <message>
            <source>Without numbers</source>
            <translation>無數字</translation>
        </message>
        <message>
            <source>Rustic numbered</source>
            <translation>古樸帶數字</translation>
        </message>
        <message>
            <source>Simple tiles</source>
            <translation>簡約牌</translation>
        </message>
    </context>
    <context>
        <name>TournamentDetailDialog</name>
        <message>
            <source>Tournament is removed</source>
            <translation>該比賽已被刪除</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>資訊</translation>
        </message>
        <message>
            <source>Round information</source>
            <translation>輪次資訊</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>尋找：</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>報名</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>取消報名</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>觀戰</translation>
        </message>
        <message>
            <source>Status: %1</source>
            <translation>狀態：%1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>買入：%1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>獎池：%1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>規則：%1</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>時長：%1</translation>
        </message>
        <message>
            <source>Registered players: %1</source>
            <translation>已報名玩家：%1</translation>
        </message>
        <message>
            <source>Registration closes: %1</source>
            <translation>報名截止：%1</translation>
        </message>
        <message>
            <source>Minimum players: %1</source>
            <translation>最少玩家：%1</translation>
        </message>
        <message>
            <source>Maximum players: %1</source>
            <translation>最多玩家：%1</translation>
        </message>
        <message>
            <source>Pauses: %1</source>
            <translation>休息：%1</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>玩家</translation>
        </message>
        <message>
            <source>Standings</source>
            <translation>排名</translation>
        </message>
        <message>
            <source>Payout structure</source>
            <translation>獎金分配</translation>
        </message>
        <message>
            <source>Tables</source>
            <translation>牌桌</translation>
        </message>
        <message>
            <source>Starts in: %1</source>
            <translation>距開始：%1</translation>
        </message>
        <message>
            <source>Round %1</source>
            <translation>第 %1 輪</translation>
        </message>
        <message>
            <source>Next break in: %1</source>
            <translation>距下次休息：%1</translation>
        </message>
        <message>
            <source>Ends in: %1</source>
            <translation>距結束：%1</translation>
        </message>
        <message>
            <source>Next round in: %1</source>
            <translation>距下一輪：%1</translation>
        </message>
    </context>
    <context>
        <name>TournamentInfo</name>
        <message>
            <source>Open</source>
            <translation>開放報名</translation>
        </message>
        <message>
            <source>Closed</source>
            <translation>已截止</translation>
        </message>
        <message>
            <source>Seating</source>
            <translation>入座中</translation>
        </message>
        <message>
            <source>Playing</source>
            <translation>進行中</translation>
        </message>
        <message>
            <source>Paused</source>
            <translation>已暫停</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>已結束</translation>
        </message>
        <message>
            <source>Cancelled</source>
            <translation>已取消</translation>
        </message>
        <message>
            <source>Aborted</source>
            <translation>已中斷</translation>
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
            <translation>請在左側列表中選擇一場比賽！</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>報名</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>取消報名</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>詳情</translation>
        </message>
        <message>
            <source>Tournament</source>
            <translation>比賽</translation>
        </message>
        <message>
            <source>%1</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>Status: %1</source>
            <translation>狀態：%1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>買入：%1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>獎池：%1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>規則：%1</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>時長：%1</translation>
        </message>
        <message>
            <source>Pauses: %1</source>
            <translation>休息：%1</translation>
        </message>
        <message>
            <source>Registered Players: %1</source>
            <translation>已報名玩家：%1</translation>
        </message>
        <message>
            <source>Starts in: %1</source>
            <translation>距開始：%1</translation>
        </message>
    </context>
    <context>
        <name>TournamentPrizeStructureModel</name>
        <message>
            <source>#%1 - #%2</source>
            <translation>第%1 - %2名</translation>
        </message>
        <message>
            <source>(%1)</source>
            <translation>（%1）</translation>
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
            <translation>失敗</translation>
        </message>
        <message>
            <source>Denied</source>
            <translation>被拒絕</translation>
        </message>
        <message>
            <source>Insufficient Funds</source>
            <translation>餘額不足</translation>
        </message>
        <message>
            <source>Tournament is full</source>
            <translation>錦標賽已滿</translation>
        </message>
        <message>
            <source>Access Denied</source>
            <translation>拒絕存取</translation>
        </message>
        <message>
            <source>Already Registered</source>
            <translation>已報名</translation>
        </message>
        <message>
            <source>Tournament is running</source>
            <translation>錦標賽正在進行</translation>
        </message>
        <message>
            <source>Register for tournament</source>
            <translation>報名錦標賽</translation>
        </message>
        <message>
            <source>You don't have enough money on your account to join the tournament.
Do you want to make a deposit now?</source>
            <translation>您的帳戶餘額不足以參加錦標賽。
現在要儲值嗎？</translation>
        </message>
        <message>
            <source>Tournament '%1' is full</source>
            <translation>錦標賽「%1」已滿</translation>
        </message>
        <message>
            <source>Tournament '%1' has already started</source>
            <translation>錦標賽「%1」已經開始</translation>
        </message>
        <message>
            <source>Registration for '%1' failed</source>
            <translation>報名「%1」失敗</translation>
        </message>
        <message>
            <source>Unregister from tournament</source>
            <translation>取消錦標賽報名</translation>
        </message>
        <message>
            <source>Unregister from tournament failed!
%1</source>
            <translation>取消錦標賽報名失敗！
%1</translation>
        </message>
        <message>
            <source>You have to make at least one real money deposit before playing '%1'.
Do you want to make a deposit now?</source>
            <translation>參加「%1」前，您必須至少進行一次真實貨幣儲值。
現在要儲值嗎？</translation>
        </message>
        <message>
            <source>To play '%1' you have to</source>
            <translation>要參加「%1」，您必須</translation>
        </message>
        <message>
            <source>deposit money</source>
            <translation>儲值</translation>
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
            <translation>狀態</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名稱</translation>
        </message>
        <message>
            <source>Rules</source>
            <translation>規則</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>玩家</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>報名費</translation>
        </message>
        <message>
            <source>Pot</source>
            <translation>獎池</translation>
        </message>
    </context>
    <context>
        <name>TournamentsLobbyView</name>
        <message>
            <source>Rules</source>
            <translation>規則</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>立直</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>香港麻將</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>國標麻將</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>經典</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>買入</translation>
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
            <translation>顯示所有比賽</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>尋找：</translation>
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
    <context>
        <name>WaitingForPlayersWidget</name>
        <message>
            <source>Waiting for players</source>
            <translation>等待玩家</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>離開牌桌</translation>
        </message>
        <message>
            <source>Invite players</source>
            <translation>邀請玩家</translation>
        </message>
    </context>
    <context>
        <name>WaitingForPlayersWindow</name>
        <message numerus="yes">
            <source>Waiting for %n player(s) to join table.</source>
            <translation>
                <numerusform>正在等待 %n 名玩家加入牌桌。</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>WashoutWidget</name>
        <message>
            <source>Next hand starts in:</source>
            <translation>下一局開始於：</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>準備好了</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>離開牌桌</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>確定</translation>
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
            <translation>所有玩家立直後無人和牌。</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>準備好了</translation>
        </message>
        <message>
            <source>Next hand</source>
            <translation>下一局</translation>
        </message>
        <message>
            <source>Play (%1)</source>
            <translation>開始 (%1)</translation>
        </message>
    </context>
    <context>
        <name>WatchingWindowWidget</name>
        <message>
            <source>Watching</source>
            <translation>觀戰中</translation>
        </message>
        <message>
            <source>You've been unseated from this table.</source>
            <translation>您已離開此牌桌的座位。</translation>
        </message>
        <message>
            <source>If you want to watch the game, just wait until it starts.</source>
            <translation>如果您想觀戰，請等待對局開始。</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>加入</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>離開牌桌</translation>
        </message>
    </context>
</TS>
