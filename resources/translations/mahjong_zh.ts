<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
    <context>
        <name>AvatarDialog</name>
        <message>
            <source>Choose avatar</source>
            <translation>选择头像</translation>
        </message>
        <message>
            <source>Avatar images can only be 64x64 pixels (will be scaled down if larger)</source>
            <translation>头像图片只能为 64×64 像素（较大的图片将被缩小）</translation>
        </message>
        <message>
            <source>Custom...</source>
            <translation>自定义...</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Failed to change avatar</source>
            <translation>更换头像失败</translation>
        </message>
        <message>
            <source>Locate Avatar Image</source>
            <translation>选择头像图片</translation>
        </message>
        <message>
            <source>Image files</source>
            <translation>图片文件</translation>
        </message>
        <message>
            <source>The file %1 is unreadable</source>
            <translation>无法读取文件 %1</translation>
        </message>
        <message>
            <source>The file %1 is an invalid image</source>
            <translation>文件 %1 不是有效的图片</translation>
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
            <translation>发送</translation>
        </message>
        <message>
            <source>Manager chat</source>
            <translation>管理员聊天</translation>
        </message>
        <message>
            <source>Not connected</source>
            <translation>未连接</translation>
        </message>
        <message>
            <source>No player database</source>
            <translation>没有玩家数据库</translation>
        </message>
    </context>
    <context>
        <name>ComingEventPopup</name>
        <message>
            <source>Server will go down for maintenance in %1</source>
            <translation>服务器将在 %1 后停机维护</translation>
        </message>
        <message>
            <source>You are registered for tournament starting in %1</source>
            <translation>您已报名的锦标赛将在 %1 后开始</translation>
        </message>
        <message>
            <source>Next tournament round starts in %1</source>
            <translation>锦标赛下一轮将在 %1 后开始</translation>
        </message>
        <message>
            <source>Current tournament round ends in %1</source>
            <translation>本轮锦标赛将在 %1 后结束</translation>
        </message>
    </context>
    <context>
        <name>ComingTournamentsWidget</name>
        <message>
            <source>Upcoming tournaments</source>
            <translation>即将开始的比赛</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>报名</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>取消报名</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>详情</translation>
        </message>
    </context>
    <context>
        <name>CompactCityView</name>
        <message>
            <source>Remaining tiles</source>
            <translation>剩余牌数</translation>
        </message>
    </context>
    <context>
        <name>CompactTableItem</name>
        <message>
            <source>Rules:</source>
            <translation>规则：</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>速度：</translation>
        </message>
        <message>
            <source>Buy-in:</source>
            <translation>买入：</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>最高赢取：</translation>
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
            <translation>杠</translation>
        </message>
        <message>
            <source>Pong to kong</source>
            <translation>加杠</translation>
        </message>
        <message>
            <source>Replace flower</source>
            <translation>补花</translation>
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
            <translation>发送</translation>
        </message>
    </context>
    <context>
        <name>ConferenceWidget</name>
        <message>
            <source>Not connected</source>
            <translation>未连接</translation>
        </message>
        <message>
            <source>Lobby chat unavailable</source>
            <translation>大厅聊天不可用</translation>
        </message>
        <message>
            <source>Table chat only available to players</source>
            <translation>牌桌聊天仅限玩家使用</translation>
        </message>
        <message>
            <source>No error</source>
            <translation>没有错误</translation>
        </message>
        <message>
            <source>Undefined error</source>
            <translation>未定义的错误</translation>
        </message>
        <message>
            <source>You've been banned from this room</source>
            <translation>您已被禁止进入此聊天室</translation>
        </message>
        <message>
            <source>The room is password protected</source>
            <translation>此聊天室受密码保护</translation>
        </message>
        <message>
            <source>This is a members only room</source>
            <translation>此聊天室仅限成员</translation>
        </message>
        <message>
            <source>Your nickname is already in use in this room</source>
            <translation>您的昵称已在此聊天室中使用</translation>
        </message>
        <message>
            <source>The room is full</source>
            <translation>聊天室已满</translation>
        </message>
        <message>
            <source>The room is locked</source>
            <translation>聊天室已锁定</translation>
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
            <translation>%1 离开了聊天</translation>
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
            <translation>无法与服务器建立安全连接</translation>
        </message>
        <message>
            <source>Connection to port %1 on host %2 refused, retry?</source>
            <translation>主机 %2 的端口 %1 拒绝连接，是否重试？</translation>
        </message>
        <message>
            <source>Host %1 not found, retry?</source>
            <translation>找不到主机 %1，是否重试？</translation>
        </message>
        <message>
            <source>Network error</source>
            <translation>网络错误</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>成功</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>失败</translation>
        </message>
        <message>
            <source>Denied</source>
            <translation>被拒绝</translation>
        </message>
        <message>
            <source>Already Seated</source>
            <translation>已入座</translation>
        </message>
        <message>
            <source>Plain string</source>
            <translation>纯文本</translation>
        </message>
        <message>
            <source>Forbidden</source>
            <translation>禁止访问</translation>
        </message>
        <message>
            <source>User name already in use</source>
            <translation>用户名已被使用</translation>
        </message>
        <message>
            <source>User name invalid</source>
            <translation>用户名无效</translation>
        </message>
        <message>
            <source>Password invalid</source>
            <translation>密码无效</translation>
        </message>
        <message>
            <source>Email already in use</source>
            <translation>电子邮件地址已被使用</translation>
        </message>
        <message>
            <source>Email invalid</source>
            <translation>电子邮件地址无效</translation>
        </message>
        <message>
            <source>Screen name already taken</source>
            <translation>昵称已被占用</translation>
        </message>
        <message>
            <source>You have already chosen a screen name</source>
            <translation>您已经选择了昵称</translation>
        </message>
        <message>
            <source>Invalid screen name</source>
            <translation>昵称无效</translation>
        </message>
        <message>
            <source>Too long or too short screen name</source>
            <translation>昵称过长或过短</translation>
        </message>
        <message>
            <source>Screen name not found</source>
            <translation>未找到该昵称</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>成功</translation>
        </message>
        <message>
            <source>Not registered</source>
            <translation>未报名</translation>
        </message>
        <message>
            <source>Tournament finished</source>
            <translation>锦标赛已结束</translation>
        </message>
        <message>
            <source>Registration not closed</source>
            <translation>报名尚未截止</translation>
        </message>
        <message>
            <source>Invalid state</source>
            <translation>状态无效</translation>
        </message>
        <message>
            <source>The request could not be sent.</source>
            <translation>无法发送请求。</translation>
        </message>
        <message>
            <source>The server's certificate does not match the host name %1.</source>
            <extracomment>%1 is the host name the client connected to</extracomment>
            <translation>服务器的证书与主机名 %1 不匹配。</translation>
        </message>
        <message>
            <source>The server's certificate is not trusted.</source>
            <translation>服务器的证书不受信任。</translation>
        </message>
        <message>
            <source>The server's certificate has expired.</source>
            <translation>服务器的证书已过期。</translation>
        </message>
    </context>
    <context>
        <name>CreateUserForm</name>
        <message>
            <source>Create New User</source>
            <translation>创建新用户</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>用户名</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>电子邮件</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>密码</translation>
        </message>
        <message>
            <source>Repeat Password</source>
            <translation>再次输入密码</translation>
        </message>
        <message>
            <source>Create User</source>
            <translation>创建用户</translation>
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
            <translation>用户名</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>密码</translation>
        </message>
        <message>
            <source>I'm over %L1 years old</source>
            <translation>我已年满 %L1 岁</translation>
        </message>
        <message>
            <source>I accept the &lt;a style="%1" href="about:blank"&gt;terms and conditions&lt;/a&gt;</source>
            <translation>我接受&lt;a style="%1" href="about:blank"&gt;条款和条件&lt;/a&gt;</translation>
        </message>
        <message>
            <source>User name must contain between %1 and %2 characters</source>
            <translation>用户名必须包含 %1 到 %2 个字符</translation>
        </message>
        <message>
            <source>Password must contain between %1 and %2 characters</source>
            <translation>密码必须包含 %1 到 %2 个字符</translation>
        </message>
        <message>
            <source>Repeated password doesn't match</source>
            <translation>两次输入的密码不一致</translation>
        </message>
        <message>
            <source>Register User</source>
            <translation>注册用户</translation>
        </message>
        <message>
            <source>Your account has been created. Please activate it with the link in the email we sent you, then log in.</source>
            <translation>您的账户已创建。请通过我们发送给您的电子邮件中的链接激活账户，然后登录。</translation>
        </message>
    </context>
    <context>
        <name>DebugDialog</name>
        <message>
            <source>Reload css</source>
            <translation>重新加载 CSS</translation>
        </message>
        <message>
            <source>Debug info</source>
            <translation>调试信息</translation>
        </message>
        <message>
            <source>Ping</source>
            <translation>Ping</translation>
        </message>
        <message>
            <source>Network</source>
            <translation>网络</translation>
        </message>
        <message>
            <source>Game:</source>
            <translation>游戏：</translation>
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
            <translation>发送：%1 b/s</translation>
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
            <translation>安全连接</translation>
        </message>
        <message>
            <source>Insecure connection</source>
            <translation>不安全的连接</translation>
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
            <translation>消息</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>删除</translation>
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
            <translation>观战</translation>
        </message>
        <message>
            <source>Friend Details</source>
            <translation>好友详情</translation>
        </message>
    </context>
    <context>
        <name>FriendDetailWindow</name>
        <message>
            <source>%1 with status "%2"</source>
            <comment>%1 is availability type, %2 is user status message</comment>
            <translation>%1，状态为“%2”</translation>
        </message>
        <message>
            <source>Friend details for %1</source>
            <translation>%1 的详情</translation>
        </message>
    </context>
    <context>
        <name>FriendSearchView</name>
        <message>
            <source>Friend search results</source>
            <translation>好友搜索结果</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>搜索</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>添加为好友</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>关闭</translation>
        </message>
    </context>
    <context>
        <name>FriendSearchWindow</name>
        <message>
            <source>User</source>
            <translation>用户</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>添加为好友</translation>
        </message>
        <message>
            <source>Add item to friends list</source>
            <translation>添加到好友列表</translation>
        </message>
        <message>
            <source>Search error</source>
            <translation>搜索出错</translation>
        </message>
        <message numerus="yes">
            <source>%Ln user(s) found</source>
            <translation>
                <numerusform>找到 %Ln 个用户</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>FriendsRosterModel</name>
        <message>
            <source>offline</source>
            <translation>离线</translation>
        </message>
        <message>
            <source>online</source>
            <translation>在线</translation>
        </message>
        <message>
            <source>away</source>
            <translation>离开</translation>
        </message>
        <message>
            <source>talkative</source>
            <translation>健谈</translation>
        </message>
        <message>
            <source>busy</source>
            <translation>忙碌</translation>
        </message>
        <message>
            <source>&lt;unknown availability&gt;</source>
            <translation>&lt;未知状态&gt;</translation>
        </message>
        <message>
            <source>%1 is %2 with status "%3"</source>
            <comment>%1 is friend name, %2 is availability type, %3 is user status message</comment>
            <translation>%1 %2，状态为“%3”</translation>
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
            <translation>添加好友，随时了解他们是否在线！</translation>
        </message>
        <message>
            <source>Friends</source>
            <translation>好友</translation>
        </message>
        <message>
            <source>Friend Details</source>
            <translation>好友详情</translation>
        </message>
        <message>
            <source>Find friend</source>
            <translation>查找好友</translation>
        </message>
    </context>
    <context>
        <name>FriendsWindow</name>
        <message>
            <source>Remove</source>
            <translation>删除</translation>
        </message>
        <message>
            <source>Remove user from list</source>
            <translation>从列表中删除用户</translation>
        </message>
        <message>
            <source>You cannot add yourself to your friends.</source>
            <translation>不能将自己添加为好友。</translation>
        </message>
        <message>
            <source>%1 is already in your friends list.</source>
            <extracomment>%1 is the friend's screen name</extracomment>
            <translation>%1 已在您的好友列表中。</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>添加为好友</translation>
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
            <translation>牌桌已从服务器移除，请按“确定”返回大厅</translation>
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
            <translation>您的资金不足以再打一局。
现在要存款吗？</translation>
        </message>
        <message>
            <source>Server error</source>
            <translation>服务器错误</translation>
        </message>
        <message>
            <source>A server error occured and the tournament will be aborted.
Check tournament rules for details regarding the distribution of the prize pool.</source>
            <translation>发生服务器错误，锦标赛将被中止。
奖池分配的详情请查阅锦标赛规则。</translation>
        </message>
        <message>
            <source>A server error occured and the game was aborted.
Your bet and fee will be repaid.</source>
            <translation>发生服务器错误，游戏已中止。
您的赌注和费用将被退还。</translation>
        </message>
        <message>
            <source>You were kicked from the table as the server will be unavailable due to mainenance.</source>
            <translation>由于服务器将进行维护而无法使用，您已被踢出牌桌。</translation>
        </message>
        <message>
            <source>You were kicked from the table as it will be removed.</source>
            <translation>由于牌桌将被移除，您已被踢出牌桌。</translation>
        </message>
        <message>
            <source>%1 joined the table</source>
            <translation>%1 加入了牌桌</translation>
        </message>
        <message>
            <source>You've been unseated from this table.</source>
            <translation>您已离开此牌桌的座位。</translation>
        </message>
        <message>
            <source>%1 left the table</source>
            <translation>%1 离开了牌桌</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>离开牌桌</translation>
        </message>
        <message>
            <source>Table round ended</source>
            <translation>牌桌的一轮已结束</translation>
        </message>
        <message>
            <source>Tournament round ended</source>
            <translation>锦标赛的一轮已结束</translation>
        </message>
        <message>
            <source>The tournament round has ended, press Ok to go back to lobby</source>
            <translation>锦标赛的一轮已结束，请按“确定”返回大厅</translation>
        </message>
        <message>
            <source>Hand started</source>
            <translation>牌局开始</translation>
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
            <translation>确定要离开牌桌 %1 吗？</translation>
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
            <translation>充值</translation>
        </message>
        <message>
            <source>Tournament registration</source>
            <translation>比赛报名</translation>
        </message>
        <message>
            <source>Name: %1</source>
            <translation>名称：%1</translation>
        </message>
        <message>
            <source>Start: %1</source>
            <translation>开始：%1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>买入：%1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>奖池：%1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>规则：%1</translation>
        </message>
        <message>
            <source>Registered Players: %1</source>
            <translation>已报名玩家：%1</translation>
        </message>
        <message>
            <source>Accepting the tournament will withdraw the buy-in from your account. If you choose to unregister from the tournament at a later time, but before the tournament starts, the buy-in will be refunded to your account.</source>
            <translation>接受后将从您的账户中扣除买入费用。如果您在比赛开始前取消报名，买入费用将退还到您的账户。</translation>
        </message>
        <message>
            <source>You do not have sufficient funds in your account to play. Please deposit more money to your account to continue playing.</source>
            <translation>您的账户余额不足，无法参加。请向账户充值后继续。</translation>
        </message>
    </context>
    <context>
        <name>LobbySummary</name>
        <message>
            <source>Lobby</source>
            <translation>大厅</translation>
        </message>
        <message>
            <source>Latest logins:</source>
            <translation>最近登录：</translation>
        </message>
        <message>
            <source>Players online: %1</source>
            <translation>在线玩家：%1</translation>
        </message>
        <message>
            <source>Tables in play: %1</source>
            <translation>进行中的牌桌：%1</translation>
        </message>
    </context>
    <context>
        <name>LobbyView</name>
        <message>
            <source>Rules</source>
            <translation>规则</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>立直</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>香港麻将</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>国标麻将</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>经典</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>买入</translation>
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
            <translation>练习</translation>
        </message>
        <message>
            <source>Game type</source>
            <translation>游戏类型</translation>
        </message>
        <message>
            <source>Single hand</source>
            <translation>单局</translation>
        </message>
        <message>
            <source>A single hand without prevalent wind
Wind rotation between every hand</source>
            <translation>无圈风的单局
每局之间轮换风位</translation>
        </message>
        <message>
            <source>East only</source>
            <translation>东风战</translation>
        </message>
        <message>
            <source>Only the east round is played
Prevalent wind is used
Final score is used for settlement calculations</source>
            <translation>只打东风圈
使用圈风
按最终得分结算</translation>
        </message>
        <message>
            <source>Full game</source>
            <translation>全庄</translation>
        </message>
        <message>
            <source>Two or four wind rounds, depending on ruleset, are played
Prevalent wind is used
Final score is used for settlement calculations</source>
            <translation>根据规则打两圈或四圈
使用圈风
按最终得分结算</translation>
        </message>
        <message>
            <source>View all available tables</source>
            <translation>显示所有牌桌</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>查找：</translation>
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
            <translation>登录麻将</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>用户名</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>密码</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>登录</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>注册</translation>
        </message>
        <message>
            <source>Choose language</source>
            <translation>选择语言</translation>
        </message>
    </context>
    <context>
        <name>LoginWindow</name>
        <message>
            <source>&lt;a style="%1" href="about:blank"&gt;Reset password&lt;/a&gt;</source>
            <translation>&lt;a style="%1" href="about:blank"&gt;重置密码&lt;/a&gt;</translation>
        </message>
        <message>
            <source>You are not allowed to login, please contact support.</source>
            <translation>您不被允许登录，请联系客服。</translation>
        </message>
        <message>
            <source>Server error!</source>
            <translation>服务器错误！</translation>
        </message>
        <message>
            <source>You need to verify your email first! Please check your inbox for verification email. Contact support if problem persists.</source>
            <translation>您需要先验证电子邮件地址！请查看收件箱中的验证邮件。如果问题仍然存在，请联系客服。</translation>
        </message>
        <message>
            <source>You have excluded yourself from playing. Contact support if this is incorrect.</source>
            <translation>您已设置自我禁玩。如有错误，请联系客服。</translation>
        </message>
        <message>
            <source>You have made 6 wrong login attempts. For security reasons your account will be inactive for 10 minutes.
If you do not remember your password please reset your password and wait for 10 minutes. If you still have problems please contact support.</source>
            <translation>您已登录失败 6 次。出于安全原因，您的账户将被停用 10 分钟。
如果您忘记了密码，请重置密码并等待 10 分钟。如果仍有问题，请联系客服。</translation>
        </message>
        <message>
            <source>Your IP address is blacklisted, please contact support.</source>
            <translation>您的 IP 地址已被列入黑名单，请联系客服。</translation>
        </message>
        <message>
            <source>Unknown login failure!</source>
            <translation>未知的登录错误！</translation>
        </message>
        <message>
            <source>Login failed</source>
            <translation>登录失败</translation>
        </message>
        <message>
            <source>Connecting...</source>
            <translation>正在连接...</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>登录</translation>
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
            <translation>发财</translation>
        </message>
        <message>
            <source>Red Dragon</source>
            <translation>红中</translation>
        </message>
        <message>
            <source>White Dragon</source>
            <translation>白板</translation>
        </message>
        <message>
            <source>East Wind</source>
            <translation>东风</translation>
        </message>
        <message>
            <source>South Wind</source>
            <translation>南风</translation>
        </message>
        <message>
            <source>West Wind</source>
            <translation>西风</translation>
        </message>
        <message>
            <source>North Wind</source>
            <translation>北风</translation>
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
            <translation>兰</translation>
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
            <translation>条</translation>
        </message>
        <message>
            <source>Character</source>
            <translation>万</translation>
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
            <translation>东</translation>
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
            <translation>圈风：东</translation>
        </message>
        <message>
            <source>Prevalent wind: South</source>
            <translation>圈风：南</translation>
        </message>
        <message>
            <source>Prevalent wind: West</source>
            <translation>圈风：西</translation>
        </message>
        <message>
            <source>Prevalent wind: North</source>
            <translation>圈风：北</translation>
        </message>
    </context>
    <context>
        <name>MahjongApplication</name>
        <message>
            <source>Error</source>
            <translation>错误</translation>
        </message>
        <message>
            <source>%1
Please send the log file '%2' to %3 with a description of what happened.</source>
            <translation>%1
请将日志文件“%2”连同问题经过的说明发送至 %3。</translation>
        </message>
        <message>
            <source>Invalid server data.
Refused with message: %1</source>
            <translation>服务器数据无效。
拒绝原因：%1</translation>
        </message>
        <message>
            <source>Internal error</source>
            <translation>内部错误</translation>
        </message>
        <message>
            <source>Unhandled Runtime Error.
Error text: %1</source>
            <translation>未处理的运行时错误。
错误内容：%1</translation>
        </message>
        <message>
            <source>Unhandled Runtime Error.</source>
            <translation>未处理的运行时错误。</translation>
        </message>
        <message>
            <source>Application Started</source>
            <translation>程序已启动</translation>
        </message>
        <message>
            <source>The application is already started in another window!</source>
            <translation>程序已在另一个窗口中运行！</translation>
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
                <numerusform>%Ln 小时</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln min(s)</source>
            <translation>
                <numerusform>%Ln 分钟</numerusform>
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
            <translation>现在</translation>
        </message>
        <message>
            <source>%1</source>
            <comment>%1 - time to start</comment>
            <translation>还有 %1</translation>
        </message>
        <message>
            <source>%1</source>
            <comment>account balance</comment>
            <translation>%1</translation>
        </message>
        <message>
            <source>%1 (+%2 reserved)</source>
            <comment>account balance and reserved amount</comment>
            <translation>%1（另预留 %2）</translation>
        </message>
    </context>
    <context>
        <name>MahjongDialog</name>
        <message>
            <source>Form</source>
            <translation>窗体</translation>
        </message>
    </context>
    <context>
        <name>MainView</name>
        <message>
            <source>My account</source>
            <translation>我的账户</translation>
        </message>
        <message>
            <source>Support</source>
            <translation>客服</translation>
        </message>
        <message>
            <source>Fullscreen</source>
            <translation>全屏</translation>
        </message>
        <message>
            <source>Toggle fullscreen</source>
            <translation>切换全屏</translation>
        </message>
        <message>
            <source>Ctrl+F</source>
            <comment>Toggle fullscreen</comment>
            <translation>Ctrl+F</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>退出</translation>
        </message>
        <message>
            <source>Cashier</source>
            <translation>充值</translation>
        </message>
        <message>
            <source>Lobby chat</source>
            <translation>大厅聊天</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Resolution too low!</source>
            <translation>分辨率过低！</translation>
        </message>
        <message>
            <source>You should have a resolution of at least 1024x768, you currently have %L1x%L2</source>
            <translation>分辨率至少应为 1024x768，当前为 %L1x%L2</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>错误</translation>
        </message>
        <message>
            <source>The server closed the connection</source>
            <translation>服务器关闭了连接</translation>
        </message>
        <message>
            <source>Forced logout</source>
            <translation>强制登出</translation>
        </message>
        <message>
            <source>You were forcefully logged out!</source>
            <translation>您已被强制登出！</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>失败</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>退出</translation>
        </message>
        <message>
            <source>Are you sure you want to quit?</source>
            <translation>确定要退出吗？</translation>
        </message>
        <message>
            <source>Windowed</source>
            <translation>窗口</translation>
        </message>
        <message>
            <source>Fullscreen</source>
            <translation>全屏</translation>
        </message>
        <message>
            <source>Local time is %1</source>
            <translation>本地时间 %1</translation>
        </message>
        <message>
            <source>Tournament starts in: %1</source>
            <translation>锦标赛开始于：%1</translation>
        </message>
        <message>
            <source>TM</source>
            <comment>Trademark abbreviation</comment>
            <translation>TM</translation>
        </message>
        <message>
            <source>Powered by Quillorna%1</source>
            <translation>由 Quillorna%1 提供技术支持</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>首页</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>游戏</translation>
        </message>
        <message>
            <source>Tournaments</source>
            <translation>锦标赛</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>设置</translation>
        </message>
        <message>
            <source>Friends</source>
            <translation>好友</translation>
        </message>
        <message>
            <source>Game Guide</source>
            <translation>游戏指南</translation>
        </message>
        <message>
            <source>Join game failed!</source>
            <translation>加入游戏失败！</translation>
        </message>
        <message>
            <source>Failed to join game.
Please try again in a little while.
If problem persists please contact support</source>
            <translation>加入游戏失败。
请稍后再试。
如果问题仍然存在，请联系客服</translation>
        </message>
        <message>
            <source>Rejoin Table</source>
            <translation>重新加入牌桌</translation>
        </message>
        <message>
            <source>Do you want to rejoin table %1?</source>
            <translation>要重新加入牌桌 %1 吗？</translation>
        </message>
        <message>
            <source>Watch Table</source>
            <translation>观看牌桌</translation>
        </message>
        <message>
            <source>Do you want to continue watching table %1?</source>
            <translation>要继续观看牌桌 %1 吗？</translation>
        </message>
        <message>
            <source>Not allowed to join table</source>
            <translation>不允许加入牌桌</translation>
        </message>
        <message>
            <source>Join Error</source>
            <translation>加入错误</translation>
        </message>
        <message>
            <source>Table Full</source>
            <translation>牌桌已满</translation>
        </message>
        <message>
            <source>Table In Play</source>
            <translation>牌桌正在进行中</translation>
        </message>
        <message>
            <source>You don't have enough money on your account to join the table.
Do you want to make a deposit now?</source>
            <translation>您的账户余额不足，无法加入牌桌。
要现在充值吗？</translation>
        </message>
        <message>
            <source>A player with the same IP address as you has already joined the table.
Please contact the support to remedy the situation.</source>
            <translation>与您 IP 地址相同的玩家已加入该牌桌。
请联系客服解决。</translation>
        </message>
        <message>
            <source>You are not allowed to play on money tables.</source>
            <translation>您不允许在现金牌桌上游戏。</translation>
        </message>
        <message>
            <source>You are not fully registered and therefore not allowed to play for money.
Do you want to complete your registration now?</source>
            <translation>您尚未完成注册，因此不能进行现金游戏。
要现在完成注册吗？</translation>
        </message>
        <message>
            <source>You are not allowed to play, server will be unavailable due to maintenance.</source>
            <translation>服务器即将维护，暂时无法游戏。</translation>
        </message>
        <message>
            <source>You are not allowed to play, the table will soon be removed.</source>
            <translation>该牌桌即将被移除，无法游戏。</translation>
        </message>
        <message>
            <source>Join Failed</source>
            <translation>加入失败</translation>
        </message>
        <message>
            <source>Join not allowed</source>
            <translation>不允许加入</translation>
        </message>
        <message>
            <source>Watch not allowed</source>
            <translation>不允许观看</translation>
        </message>
        <message>
            <source>Table not accessible.</source>
            <translation>无法访问该牌桌。</translation>
        </message>
        <message>
            <source>Watch Failed</source>
            <translation>观看失败</translation>
        </message>
        <message>
            <source>You are already seated at table %L1.
Do you want to rejoin?</source>
            <translation>您已在牌桌 %L1 就座。
要重新加入吗？</translation>
        </message>
        <message>
            <source>New tournament round - %1</source>
            <translation>锦标赛新一轮 - %1</translation>
        </message>
        <message>
            <source>Continuing tournament round - %1</source>
            <translation>锦标赛本轮继续 - %1</translation>
        </message>
        <message>
            <source>You have been assigned to tournament table %1. Show now?</source>
            <translation>您已被分配到锦标赛牌桌 %1。现在显示吗？</translation>
        </message>
        <message>
            <source>You are assigned to tournament table %1. Show now?</source>
            <translation>您被分配在锦标赛牌桌 %1。现在显示吗？</translation>
        </message>
        <message>
            <source>System message</source>
            <translation>系统消息</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>信息</translation>
        </message>
        <message>
            <source>A server error occurred during tournament %1 and the tournament was aborted.
Check tournament rules for details regarding the distribution of the prize pool.</source>
            <translation>锦标赛 %1 期间发生服务器错误，锦标赛已中止。
奖池分配详情请查看锦标赛规则。</translation>
        </message>
        <message>
            <source>This is you</source>
            <translation>这是您</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>添加好友</translation>
        </message>
        <message>
            <source>You have %1</source>
            <translation>您有 %1</translation>
        </message>
        <message>
            <source>Registration</source>
            <translation>注册</translation>
        </message>
        <message>
            <source>Tournament registration</source>
            <translation>锦标赛报名</translation>
        </message>
        <message>
            <source>Chat is not available</source>
            <translation>聊天不可用</translation>
        </message>
        <message>
            <source>Friend is offline</source>
            <translation>好友不在线</translation>
        </message>
        <message>
            <source>Watch table %1</source>
            <extracomment>%1 is table name</extracomment>
            <translation>观看牌桌 %1</translation>
        </message>
        <message>
            <source>Friend is only playing at this table</source>
            <translation>好友仅在此牌桌游戏</translation>
        </message>
        <message>
            <source>Friend is not playing</source>
            <translation>好友未在游戏</translation>
        </message>
        <message>
            <source>Unfortunately you were among the last players to register for tournament '%1' and you have been
 unregistered to make sure every tournament table has exactly four players. Your buy-in and fee will be repaid.</source>
            <translation>很抱歉，您是最后报名锦标赛“%1”的玩家之一，
为确保每张锦标赛牌桌恰好有四名玩家，您的报名已被取消。您的买入和手续费将被退还。</translation>
        </message>
        <message>
            <source>You have been unregistered from tournament '%1' because you were offline when the registration closed.</source>
            <translation>由于报名截止时您不在线，您已被取消锦标赛“%1”的报名。</translation>
        </message>
        <message>
            <source>Table %1 cannot be watched now (the server answered: %2).
It may have closed or be starting over. Choose another table in the lobby, or try again in a little while.</source>
            <translation>目前无法观看牌桌 %1（服务器答复：%2）。
牌桌可能已关闭或正在重新开始。请在大厅选择其他牌桌，或稍后再试。</translation>
        </message>
    </context>
    <context>
        <name>MeldAuction</name>
        <message>
            <source>Mahjong</source>
            <translation>和牌</translation>
        </message>
        <message>
            <source>Alt+M</source>
            <comment>Mahjong</comment>
            <translation>Alt+M</translation>
        </message>
        <message>
            <source>Pass</source>
            <translation>过</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>关闭</translation>
        </message>
        <message>
            <source>Choose Meld</source>
            <translation>选择面子</translation>
        </message>
        <message>
            <source>Rob the Kong</source>
            <translation>抢杠</translation>
        </message>
        <message>
            <source>Replace tiles</source>
            <translation>补牌</translation>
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
            <translation>杠</translation>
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
            <translation>发现新版本！</translation>
        </message>
        <message>
            <source>Waiting for update...</source>
            <translation>正在等待更新...</translation>
        </message>
        <message>
            <source>Click here to download new version!</source>
            <translation>点击此处下载新版本！</translation>
        </message>
        <message>
            <source>Download error</source>
            <translation>下载错误</translation>
        </message>
        <message>
            <source>Download failed: %1.</source>
            <translation>下载失败：%1。</translation>
        </message>
        <message>
            <source>the address %1 is not secure</source>
            <translation>地址 %1 不安全</translation>
        </message>
        <message>
            <source>the address %1 names no file</source>
            <translation>地址 %1 未指向任何文件</translation>
        </message>
        <message>
            <source>Unable to open file %1: %2.</source>
            <translation>无法打开文件 %1：%2。</translation>
        </message>
        <message>
            <source>Client download</source>
            <translation>客户端下载</translation>
        </message>
        <message>
            <source>Download failed: %1 %2</source>
            <translation>下载失败：%1 %2</translation>
        </message>
        <message>
            <source>received %1 of %2 bytes</source>
            <translation>已接收 %1 字节，共 %2 字节</translation>
        </message>
        <message>
            <source>Install error</source>
            <translation>安装错误</translation>
        </message>
        <message>
            <source>Couldn't start the installer!</source>
            <translation>无法启动安装程序！</translation>
        </message>
    </context>
    <context>
        <name>PlayerDb</name>
        <message>
            <source>The request could not be sent.</source>
            <translation>无法发送请求。</translation>
        </message>
    </context>
    <context>
        <name>PlayerInactiveWidget</name>
        <message>
            <source>Player inactive</source>
            <translation>玩家未活动</translation>
        </message>
        <message>
            <source>Reactivate</source>
            <translation>恢复</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>离开牌桌</translation>
        </message>
        <message>
            <source>You have been inactive, and will therefore automatically stand down. Please press reactivate to regain control.</source>
            <translation>您长时间未操作，将自动退出对局。请点击“恢复”以重新取得控制。</translation>
        </message>
    </context>
    <context>
        <name>PlayerWidget</name>
        <message numerus="yes">
            <source>%nwins</source>
            <comment>don't include %n in translation, only used to get correct noun form</comment>
            <translation>
                <numerusform>胜</numerusform>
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
            <translation>请在下方更改设置，更改将立即生效。</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>语言</translation>
        </message>
        <message>
            <source>Game</source>
            <translation>游戏</translation>
        </message>
        <message>
            <source>Auto replace bonus tiles</source>
            <translation>自动补花</translation>
        </message>
        <message>
            <source>Only applicable on MCR rules</source>
            <translation>仅适用于国标麻将规则</translation>
        </message>
        <message>
            <source>Auto-close score dialogs</source>
            <translation>自动关闭计分窗口</translation>
        </message>
        <message>
            <source>Controls if score dialogs are automatically closed when a new round begins</source>
            <translation>设置新一局开始时是否自动关闭计分窗口</translation>
        </message>
        <message>
            <source>Sounds</source>
            <translation>声音</translation>
        </message>
        <message>
            <source>Animations</source>
            <translation>动画</translation>
        </message>
        <message>
            <source>Show full wall</source>
            <translation>显示完整牌墙</translation>
        </message>
        <message>
            <source>Show table invites</source>
            <translation>显示牌桌邀请</translation>
        </message>
        <message>
            <source>Click table to discard tile</source>
            <translation>点击牌桌打出牌</translation>
        </message>
        <message>
            <source>Controls if the last drawn tile may be discarded by clicking on the table</source>
            <translation>设置是否可以通过点击牌桌打出最后摸到的牌</translation>
        </message>
        <message>
            <source>Player</source>
            <translation>玩家</translation>
        </message>
        <message>
            <source>Choose avatar...</source>
            <translation>选择头像...</translation>
        </message>
        <message>
            <source>Tile graphics</source>
            <translation>麻将牌图案</translation>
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
            <translation>关闭</translation>
        </message>
        <message>
            <source>Round %L1/%L2</source>
            <translation>第 %L1/%L2 轮</translation>
        </message>
        <message>
            <source>Round results</source>
            <translation>本轮结果</translation>
        </message>
        <message>
            <source>Tournament 1</source>
            <translation>锦标赛 1</translation>
        </message>
        <message>
            <source>Round 1</source>
            <translation>第 1 轮</translation>
        </message>
    </context>
    <context>
        <name>RoundScoreWidget</name>
        <message>
            <source>Round balance:</source>
            <translation>本轮收支：</translation>
        </message>
        <message>
            <source>Mahjong points:</source>
            <translation>麻将分：</translation>
        </message>
        <message>
            <source>Round results:</source>
            <translation>本轮结果：</translation>
        </message>
        <message>
            <source>Tournament points:</source>
            <translation>锦标赛积分：</translation>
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
            <translation>宝牌/杠宝牌</translation>
        </message>
        <message>
            <source>Ura dora tiles</source>
            <translation>里宝牌</translation>
        </message>
        <message>
            <source>Next hand starts in:</source>
            <translation>下一局开始于：</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>准备</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>关闭</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>离开牌桌</translation>
        </message>
        <message>
            <source>Next hand</source>
            <translation>下一局</translation>
        </message>
        <message>
            <source>Play (%1)</source>
            <translation>开始（%1）</translation>
        </message>
        <message>
            <source>Points:</source>
            <translation>分数：</translation>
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
            <translation>满贯牌型：</translation>
        </message>
        <message>
            <source>Bonus points:</source>
            <translation>奖励分：</translation>
        </message>
        <message>
            <source>Hand Score</source>
            <translation>牌型得分</translation>
        </message>
        <message>
            <source>Settlement</source>
            <translation>结算</translation>
        </message>
        <message>
            <source>Current Score</source>
            <translation>当前得分</translation>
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
            <translation>听牌</translation>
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
            <translation>奖励分</translation>
        </message>
        <message>
            <source>Going mahjong</source>
            <translation>和牌</translation>
        </message>
        <message>
            <source>Kong of simples</source>
            <translation>中张明杠</translation>
        </message>
        <message>
            <source>Kong of terminals</source>
            <translation>老头明杠</translation>
        </message>
        <message>
            <source>Kong of honors</source>
            <translation>字牌明杠</translation>
        </message>
        <message>
            <source>Concealed kong of simples</source>
            <translation>中张暗杠</translation>
        </message>
        <message>
            <source>Concealed kong of terminals</source>
            <translation>老头暗杠</translation>
        </message>
        <message>
            <source>Concealed kong of honors</source>
            <translation>字牌暗杠</translation>
        </message>
        <message>
            <source>Pong of simples</source>
            <translation>中张明刻</translation>
        </message>
        <message>
            <source>Pong of terminals</source>
            <translation>老头明刻</translation>
        </message>
        <message>
            <source>Pong of honors</source>
            <translation>字牌明刻</translation>
        </message>
        <message>
            <source>Concealed pong of simples</source>
            <translation>中张暗刻</translation>
        </message>
        <message>
            <source>Concealed pong of terminals</source>
            <translation>老头暗刻</translation>
        </message>
        <message>
            <source>Concealed pong of honors</source>
            <translation>字牌暗刻</translation>
        </message>
        <message>
            <source>Chow</source>
            <translation>顺子</translation>
        </message>
        <message>
            <source>Pair</source>
            <translation>对子</translation>
        </message>
        <message>
            <source>Pair of dragons</source>
            <translation>箭牌对子</translation>
        </message>
        <message>
            <source>Pair in own and prevailing wind</source>
            <translation>门风兼圈风对子</translation>
        </message>
        <message>
            <source>Pair in own wind</source>
            <translation>门风对子</translation>
        </message>
        <message>
            <source>Pair in prevailing wind</source>
            <translation>圈风对子</translation>
        </message>
        <message>
            <source>Filling only place</source>
            <translation>独听</translation>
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
            <translation>海底捞月</translation>
        </message>
        <message>
            <source>Gathering plum blossom from the roof</source>
            <translation>杠上梅花</translation>
        </message>
        <message>
            <source>Kong on kong</source>
            <translation>杠上杠</translation>
        </message>
        <message>
            <source>Thirteen unique wonders</source>
            <translation>十三幺</translation>
        </message>
        <message>
            <source>Wriggly snake</source>
            <translation>长蛇</translation>
        </message>
        <message>
            <source>Imperial jade</source>
            <translation>绿一色</translation>
        </message>
        <message>
            <source>All honors</source>
            <translation>字一色</translation>
        </message>
        <message>
            <source>Fourfold plenty</source>
            <translation>四杠</translation>
        </message>
        <message>
            <source>Heads and tails</source>
            <translation>清幺九</translation>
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
            <translation>九莲宝灯</translation>
        </message>
        <message>
            <source>Buried treasure</source>
            <translation>四暗刻</translation>
        </message>
        <message>
            <source>Chicken hand</source>
            <translation>无番和</translation>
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
            <translation>连六</translation>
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
            <translation>明杠</translation>
        </message>
        <message>
            <source>One voided suit</source>
            <translation>缺一门</translation>
        </message>
        <message>
            <source>No honors</source>
            <translation>无字</translation>
        </message>
        <message>
            <source>Flower tiles</source>
            <translation>花牌</translation>
        </message>
        <message>
            <source>Edge wait</source>
            <translation>边张</translation>
        </message>
        <message>
            <source>Closed wait</source>
            <translation>坎张</translation>
        </message>
        <message>
            <source>Single wait</source>
            <translation>单钓将</translation>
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
            <translation>四归一</translation>
        </message>
        <message>
            <source>Seat wind</source>
            <translation>门风刻</translation>
        </message>
        <message>
            <source>Prevalent wind</source>
            <translation>圈风刻</translation>
        </message>
        <message>
            <source>Concealed hand</source>
            <translation>门前清</translation>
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
            <translation>暗杠</translation>
        </message>
        <message>
            <source>All simples</source>
            <translation>断幺</translation>
        </message>
        <message>
            <source>Outside hand</source>
            <translation>全带幺</translation>
        </message>
        <message>
            <source>Fully concealed hand</source>
            <translation>不求人</translation>
        </message>
        <message>
            <source>Two melded kongs</source>
            <translation>双明杠</translation>
        </message>
        <message>
            <source>Last tile</source>
            <translation>和绝张</translation>
        </message>
        <message>
            <source>One melded one concealed kong</source>
            <translation>明暗杠</translation>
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
            <translation>五门齐</translation>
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
            <translation>双暗杠</translation>
        </message>
        <message>
            <source>Mixed triple chow</source>
            <translation>三色三同顺</translation>
        </message>
        <message>
            <source>Mixed shifted pungs</source>
            <translation>三色三节高</translation>
        </message>
        <message>
            <source>Last tile draw</source>
            <translation>妙手回春</translation>
        </message>
        <message>
            <source>Last tile claim</source>
            <translation>海底捞月</translation>
        </message>
        <message>
            <source>Out with replacement tile</source>
            <translation>杠上开花</translation>
        </message>
        <message>
            <source>Reversible tiles</source>
            <translation>推不倒</translation>
        </message>
        <message>
            <source>Mixed straight</source>
            <translation>花龙</translation>
        </message>
        <message>
            <source>Big three winds</source>
            <translation>三风刻</translation>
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
            <translation>组合龙</translation>
        </message>
        <message>
            <source>Lesser honors and knitted tiles</source>
            <translation>全不靠</translation>
        </message>
        <message>
            <source>Pure straight</source>
            <translation>清龙</translation>
        </message>
        <message>
            <source>Three suited terminal chows</source>
            <translation>三色双龙会</translation>
        </message>
        <message>
            <source>Pure shifted chows</source>
            <translation>一色三步高</translation>
        </message>
        <message>
            <source>All fives</source>
            <translation>全带五</translation>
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
            <translation>七对</translation>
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
            <translation>一色三同顺</translation>
        </message>
        <message>
            <source>Pure shifted pungs</source>
            <translation>一色三节高</translation>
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
            <translation>三杠</translation>
        </message>
        <message>
            <source>All terminals and honors</source>
            <translation>混幺九</translation>
        </message>
        <message>
            <source>Quadruple chow</source>
            <translation>一色四同顺</translation>
        </message>
        <message>
            <source>Four pure shifted pungs</source>
            <translation>一色四节高</translation>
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
            <translation>一色双龙会</translation>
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
            <translation>绿一色</translation>
        </message>
        <message>
            <source>Nine gates</source>
            <translation>九莲宝灯</translation>
        </message>
        <message>
            <source>Four kongs</source>
            <translation>四杠</translation>
        </message>
        <message>
            <source>Seven shifted pairs</source>
            <translation>连七对</translation>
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
            <translation>箭牌刻子</translation>
        </message>
        <message>
            <source>Kong of dragons</source>
            <translation>箭牌杠子</translation>
        </message>
        <message>
            <source>Pong in own wind</source>
            <translation>门风刻子</translation>
        </message>
        <message>
            <source>Kong in own wind</source>
            <translation>门风杠子</translation>
        </message>
        <message>
            <source>Pong in prevaling wind</source>
            <translation>圈风刻子</translation>
        </message>
        <message>
            <source>Kong in prevaling wind</source>
            <translation>圈风杠子</translation>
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
            <translation>四花齐全</translation>
        </message>
        <message>
            <source>Bouqet of seasons</source>
            <translation>四季齐全</translation>
        </message>
        <message>
            <source>Bouqet of flowers and seasons</source>
            <translation>花季八张齐全</translation>
        </message>
        <message>
            <source>Pair of bonus tiles</source>
            <translation>一对花牌</translation>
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
            <translation>岭上开花</translation>
        </message>
        <message>
            <source>Bottom of the river</source>
            <translation>河底捞鱼</translation>
        </message>
        <message>
            <source>Opening a flower</source>
            <translation>杠上开花</translation>
        </message>
        <message>
            <source>All chows</source>
            <translation>平胡</translation>
        </message>
        <message>
            <source>No chows</source>
            <translation>对对和</translation>
        </message>
        <message>
            <source>One suit only</source>
            <translation>单一花色</translation>
        </message>
        <message>
            <source>Major tiles any pair</source>
            <translation>幺九面子（将不限）</translation>
        </message>
        <message>
            <source>Major tiles only</source>
            <translation>混幺九</translation>
        </message>
        <message>
            <source>Clear suit</source>
            <translation>清一色</translation>
        </message>
        <message>
            <source>Robbing the kong</source>
            <translation>抢杠和</translation>
        </message>
        <message>
            <source>Closed ron</source>
            <translation>门前荣和</translation>
        </message>
        <message>
            <source>Pinfu</source>
            <translation>平和</translation>
        </message>
        <message>
            <source>After kong</source>
            <translation>岭上开花</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>立直</translation>
        </message>
        <message>
            <source>Ippatsu</source>
            <translation>一发</translation>
        </message>
        <message>
            <source>Terminals in all sets</source>
            <translation>纯全带幺九</translation>
        </message>
        <message>
            <source>Twice pure double chows</source>
            <translation>二杯口</translation>
        </message>
        <message>
            <source>Yakuman</source>
            <translation>役满</translation>
        </message>
        <message>
            <source>Daburu riichi</source>
            <translation>两立直</translation>
        </message>
        <message>
            <source>Dora</source>
            <translation>宝牌</translation>
        </message>
        <message>
            <source>Ura dora</source>
            <translation>里宝牌</translation>
        </message>
        <message>
            <source>Open pinfu</source>
            <translation>副露平和</translation>
        </message>
        <message>
            <source>Pong in north wind</source>
            <translation>北风刻子</translation>
        </message>
        <message>
            <source>No bonus tiles</source>
            <translation>无花</translation>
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
            <translation>花和</translation>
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
            <translation>本场数</translation>
        </message>
        <message>
            <source>Riichi bet</source>
            <translation>立直棒</translation>
        </message>
        <message>
            <source>UNKNOWN SCORE NAME</source>
            <translation>未知的得分名称</translation>
        </message>
        <message>
            <source>UNKNOWN DOUBLE NAME</source>
            <translation>未知的番种名称</translation>
        </message>
        <message>
            <source>UNKNOWN LIMIT NAME</source>
            <translation>未知的满贯牌型名称</translation>
        </message>
        <message>
            <source>UNKNOWN BONUS NAME</source>
            <translation>未知的加分名称</translation>
        </message>
    </context>
    <context>
        <name>SeatedWindow</name>
        <message numerus="yes">
            <source>You will automatically be unseated from this table in %Ln second(s)</source>
            <translation>
                <numerusform>%Ln 秒后您将自动离开此牌桌的座位</numerusform>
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
            <translation>规则：</translation>
        </message>
        <message>
            <source>Bet:</source>
            <translation>底注：</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>最高赢额：</translation>
        </message>
        <message>
            <source>Place bonus:</source>
            <translation>名次奖金：</translation>
        </message>
        <message>
            <source>Feeding penalty:</source>
            <translation>放铳罚金：</translation>
        </message>
        <message>
            <source>Number of players:</source>
            <translation>玩家人数：</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>速度：</translation>
        </message>
        <message>
            <source>If you discard the winning tile, you will pay the feeding penalty.</source>
            <translation>如果您打出别人和的牌，您将支付放铳罚金。</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>开始</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>离开牌桌</translation>
        </message>
    </context>
    <context>
        <name>ServerInfo</name>
        <message>
            <source>Server is down for maintenance</source>
            <translation>服务器正在维护</translation>
        </message>
        <message>
            <source>Server is down for unknown reasons</source>
            <translation>服务器因未知原因停止运行</translation>
        </message>
    </context>
    <context>
        <name>SetScreennameDialog</name>
        <message>
            <source>Set screen name</source>
            <translation>设置昵称</translation>
        </message>
        <message>
            <source>Please enter new screen name.</source>
            <translation>请输入新的昵称。</translation>
        </message>
        <message>
            <source>This name will be shown to other players. Please be careful when choosing your screen name as we do not allow changes for security reasons.</source>
            <translation>此名称将显示给其他玩家。出于安全原因，昵称设置后不可更改，请谨慎选择。</translation>
        </message>
        <message>
            <source>Set</source>
            <translation>设置</translation>
        </message>
    </context>
    <context>
        <name>SideBar</name>
        <message>
            <source>Leave Table</source>
            <translation>离开牌桌</translation>
        </message>
        <message>
            <source>Chat</source>
            <translation>聊天</translation>
        </message>
        <message>
            <source>Hand Id: %1</source>
            <translation>牌局编号：%1</translation>
        </message>
        <message>
            <source>Round %L1 of %L2</source>
            <translation>第 %L1 轮，共 %L2 轮</translation>
        </message>
        <message>
            <source>1st player is East</source>
            <translation>第 1 位玩家为东家</translation>
        </message>
        <message>
            <source>2nd player is East</source>
            <translation>第 2 位玩家为东家</translation>
        </message>
        <message>
            <source>3rd player is East</source>
            <translation>第 3 位玩家为东家</translation>
        </message>
        <message>
            <source>4th player is East</source>
            <translation>第 4 位玩家为东家</translation>
        </message>
        <message>
            <source>Wind round %L1 of %L2</source>
            <translation>第 %L1 圈，共 %L2 圈</translation>
        </message>
        <message>
            <source>No round playing</source>
            <translation>当前没有进行中的轮次</translation>
        </message>
        <message>
            <source>now</source>
            <translation>现在</translation>
        </message>
        <message>
            <source>Round ends in %1</source>
            <translation>本轮还剩 %1 结束</translation>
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
            <translation>停机</translation>
        </message>
        <message>
            <source>Checking for updates...</source>
            <translation>正在检查更新...</translation>
        </message>
        <message>
            <source>Starting...</source>
            <translation>正在启动...</translation>
        </message>
    </context>
    <context>
        <name>TableCapacity</name>
        <message>
            <source>%L2 of %L3 players seated</source>
            <translation>%L3 个座位已坐 %L2 人</translation>
        </message>
    </context>
    <context>
        <name>TableInfo</name>
        <message>
            <source>Single hand</source>
            <translation>单局</translation>
        </message>
        <message>
            <source>Tournament</source>
            <translation>锦标赛</translation>
        </message>
        <message>
            <source>Full game</source>
            <translation>全庄</translation>
        </message>
        <message>
            <source>East only</source>
            <translation>东风战</translation>
        </message>
        <message>
            <source> single hand</source>
            <translation> 单局</translation>
        </message>
        <message>
            <source> tournament</source>
            <translation> 锦标赛</translation>
        </message>
        <message>
            <source> full game</source>
            <translation> 全庄</translation>
        </message>
        <message>
            <source> east only</source>
            <translation> 东风战</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>经典</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>国标麻将</translation>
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
            <translation>关西立直</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>香港麻将</translation>
        </message>
        <message>
            <source>&lt;undefined&gt;</source>
            <translation>&lt;未定义&gt;</translation>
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
            <translation>%1/国标/国际</translation>
        </message>
    </context>
    <context>
        <name>TableInvitationDialog</name>
        <message>
            <source>Table invitation</source>
            <translation>牌桌邀请</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>是</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>观战</translation>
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
            <translation>要参加一场免费的%L1人%2%3吗？</translation>
        </message>
        <message>
            <source>Would you like to play a %1 %L2-player %3 %4 game?</source>
            <translation>要以%1参加一场%L2人%3%4吗？</translation>
        </message>
    </context>
    <context>
        <name>TableInviteDialog</name>
        <message>
            <source>Invite players</source>
            <translation>邀请玩家</translation>
        </message>
        <message>
            <source>Invite</source>
            <translation>邀请</translation>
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
            <translation>最高赢额：%1</translation>
        </message>
        <message>
            <source>Place bonus: %1</source>
            <translation>名次奖金：%1</translation>
        </message>
        <message>
            <source>Feeding penalty: %1</source>
            <translation>点炮罚金：%1</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>牌桌</translation>
        </message>
        <message>
            <source>Rules</source>
            <translation>规则</translation>
        </message>
        <message>
            <source>Game Type</source>
            <translation>对局类型</translation>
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
            <translation>最高赢额</translation>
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
            <translation>请从左侧列表中选择一张牌桌！</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>最高赢取：</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>加入</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>观战</translation>
        </message>
        <message>
            <source>Reserved:</source>
            <translation>预留：</translation>
        </message>
        <message>
            <source>Game duration:</source>
            <translation>牌局时长：</translation>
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
            <translation>放铳罚金：</translation>
        </message>
        <message>
            <source>Winner takes it all.</source>
            <translation>赢家通吃。</translation>
        </message>
        <message>
            <source>The pot is divided among players based on final score.</source>
            <translation>奖池按最终得分分配给玩家。</translation>
        </message>
        <message>
            <source>Payout/Place Bonus:</source>
            <translation>派彩/名次奖金：</translation>
        </message>
        <message>
            <source>The pot is divided among players based on final score. Players are ranked by score to get or pay place bonus. See table on the right.</source>
            <translation>奖池按最终得分分配给玩家。玩家按得分排名，获得或支付名次奖金。见右侧表格。</translation>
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
                <numerusform>%1（最大损失，-%n 分或更低时）</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 (Max loss, at %n point(s) or lower)</source>
            <translation>
                <numerusform>%1（最大损失，%n 分或更低时）</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 (Max loss)</source>
            <translation>%1（最大损失）</translation>
        </message>
        <message>
            <source>(%1 to the pot, %2 reserved for feeding penalty.)</source>
            <translation>（%1 进入奖池，%2 预留作放铳罚金。）</translation>
        </message>
        <message>
            <source>(%1 to the pot)</source>
            <translation>（%1 进入奖池）</translation>
        </message>
        <message>
            <source>(%1 to the pot.)</source>
            <translation>（%1 进入奖池。）</translation>
        </message>
        <message>
            <source>(%1 to the pot, %2 reserved for place bonus.)</source>
            <translation>（%1 进入奖池，%2 预留作名次奖金。）</translation>
        </message>
        <message>
            <source>%1-%2 min</source>
            <translation>%1-%2 分钟</translation>
        </message>
        <message>
            <source>Winner takes it all. Player discarding winning tile pays feeding penalty.</source>
            <translation>赢家通吃。打出和牌的玩家支付放铳罚金。</translation>
        </message>
        <message>
            <source>Paying chart (points):</source>
            <translation>支付表（分数）：</translation>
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
            <translation>放铳</translation>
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
            <translation>（练习）</translation>
        </message>
    </context>
    <context>
        <name>TableSelector</name>
        <message>
            <source>Lobby</source>
            <translation>大厅</translation>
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
            <translation>最高赢额：%1</translation>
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
            <translation>%1（预留 %2）</translation>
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
            <translation>绿色 1</translation>
        </message>
        <message>
            <source>Red</source>
            <translation>红色</translation>
        </message>
        <message>
            <source>Green 2</source>
            <translation>绿色 2</translation>
        </message>
        <message>
            <source>Dark wood</source>
            <translation>深色木纹</translation>
        </message>
        <message>
            <source>Numbered</source>
            <translation>带数字</translation>
        </message>
        <message>
            <source>Mixed numbered</source>
            <translation>部分带数字</translation>
        </message>
        <message>
            <source>Without numbers</source>
            <translation>无数字</translation>
        </message>
        <message>
            <source>Rustic numbered</source>
            <translation>古朴带数字</translation>
        </message>
        <message>
            <source>Simple tiles</source>
            <translation>简约牌</translation>
        </message>
    </context>
    <context>
        <name>TournamentDetailDialog</name>
        <message>
            <source>Tournament is removed</source>
            <translation>该比赛已被删除</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>信息</translation>
        </message>
        <message>
            <source>Round information</source>
            <translation>轮次信息</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>查找：</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>报名</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>取消报名</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>观战</translation>
        </message>
        <message>
            <source>Status: %1</source>
            <translation>状态：%1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>买入：%1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>奖池：%1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>规则：%1</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>时长：%1</translation>
        </message>
        <message>
            <source>Registered players: %1</source>
            <translation>已报名玩家：%1</translation>
        </message>
        <message>
            <source>Registration closes: %1</source>
            <translation>报名截止：%1</translation>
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
            <translation>奖金分配</translation>
        </message>
        <message>
            <source>Tables</source>
            <translation>牌桌</translation>
        </message>
        <message>
            <source>Starts in: %1</source>
            <translation>距开始：%1</translation>
        </message>
        <message>
            <source>Round %1</source>
            <translation>第 %1 轮</translation>
        </message>
        <message>
            <source>Next break in: %1</source>
            <translation>距下次休息：%1</translation>
        </message>
        <message>
            <source>Ends in: %1</source>
            <translation>距结束：%1</translation>
        </message>
        <message>
            <source>Next round in: %1</source>
            <translation>距下一轮：%1</translation>
        </message>
    </context>
    <context>
        <name>TournamentInfo</name>
        <message>
            <source>Open</source>
            <translation>开放报名</translation>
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
            <translation>进行中</translation>
        </message>
        <message>
            <source>Paused</source>
            <translation>已暂停</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>已结束</translation>
        </message>
        <message>
            <source>Cancelled</source>
            <translation>已取消</translation>
        </message>
        <message>
            <source>Aborted</source>
            <translation>已中断</translation>
        </message>
        <message>
            <source>&lt;undefined&gt;</source>
            <translation>&lt;未定义&gt;</translation>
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
            <translation>请在左侧列表中选择一场比赛！</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>报名</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>取消报名</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>详情</translation>
        </message>
        <message>
            <source>Tournament</source>
            <translation>比赛</translation>
        </message>
        <message>
            <source>%1</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>Status: %1</source>
            <translation>状态：%1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>买入：%1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>奖池：%1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>规则：%1</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>时长：%1</translation>
        </message>
        <message>
            <source>Pauses: %1</source>
            <translation>休息：%1</translation>
        </message>
        <message>
            <source>Registered Players: %1</source>
            <translation>已报名玩家：%1</translation>
        </message>
        <message>
            <source>Starts in: %1</source>
            <translation>距开始：%1</translation>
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
            <translation>失败</translation>
        </message>
        <message>
            <source>Denied</source>
            <translation>被拒绝</translation>
        </message>
        <message>
            <source>Insufficient Funds</source>
            <translation>余额不足</translation>
        </message>
        <message>
            <source>Tournament is full</source>
            <translation>锦标赛已满</translation>
        </message>
        <message>
            <source>Access Denied</source>
            <translation>拒绝访问</translation>
        </message>
        <message>
            <source>Already Registered</source>
            <translation>已报名</translation>
        </message>
        <message>
            <source>Tournament is running</source>
            <translation>锦标赛正在进行</translation>
        </message>
        <message>
            <source>Register for tournament</source>
            <translation>报名锦标赛</translation>
        </message>
        <message>
            <source>You don't have enough money on your account to join the tournament.
Do you want to make a deposit now?</source>
            <translation>您的账户余额不足以参加锦标赛。
现在要充值吗？</translation>
        </message>
        <message>
            <source>Tournament '%1' is full</source>
            <translation>锦标赛“%1”已满</translation>
        </message>
        <message>
            <source>Tournament '%1' has already started</source>
            <translation>锦标赛“%1”已经开始</translation>
        </message>
        <message>
            <source>Registration for '%1' failed</source>
            <translation>报名“%1”失败</translation>
        </message>
        <message>
            <source>Unregister from tournament</source>
            <translation>取消锦标赛报名</translation>
        </message>
        <message>
            <source>Unregister from tournament failed!
%1</source>
            <translation>取消锦标赛报名失败！
%1</translation>
        </message>
        <message>
            <source>You have to make at least one real money deposit before playing '%1'.
Do you want to make a deposit now?</source>
            <translation>参加“%1”前，您必须至少进行一次真实货币充值。
现在要充值吗？</translation>
        </message>
        <message>
            <source>To play '%1' you have to</source>
            <translation>要参加“%1”，您必须</translation>
        </message>
        <message>
            <source>deposit money</source>
            <translation>充值</translation>
        </message>
    </context>
    <context>
        <name>TournamentsLobbyModel</name>
        <message>
            <source>Start</source>
            <translation>开始</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>状态</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名称</translation>
        </message>
        <message>
            <source>Rules</source>
            <translation>规则</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>玩家</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>报名费</translation>
        </message>
        <message>
            <source>Pot</source>
            <translation>奖池</translation>
        </message>
    </context>
    <context>
        <name>TournamentsLobbyView</name>
        <message>
            <source>Rules</source>
            <translation>规则</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>立直</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>香港麻将</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>国标麻将</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>经典</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>买入</translation>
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
            <translation>练习</translation>
        </message>
        <message>
            <source>View all available tournaments</source>
            <translation>显示所有比赛</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>查找：</translation>
        </message>
    </context>
    <context>
        <name>TranslationsManager</name>
        <message>
            <source>English</source>
            <comment>Translated language name, i.e. for a german translation it would be "Deutsch".</comment>
            <translation>简体中文</translation>
        </message>
    </context>
    <context>
        <name>Utils</name>
        <message>
            <source>N/A</source>
            <translation>无</translation>
        </message>
        <message>
            <source>...</source>
            <translation>…</translation>
        </message>
        <message>
            <source>&lt;undefined&gt;</source>
            <translation>&lt;未定义&gt;</translation>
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
            <translation>离开牌桌</translation>
        </message>
        <message>
            <source>Invite players</source>
            <translation>邀请玩家</translation>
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
            <translation>下一局开始于：</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>准备好了</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>离开牌桌</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>确定</translation>
        </message>
    </context>
    <context>
        <name>WashoutWindow</name>
        <message>
            <source>Nine honors or terminals.</source>
            <translation>九种九牌。</translation>
        </message>
        <message>
            <source>Four kongs.</source>
            <translation>四杠流局。</translation>
        </message>
        <message>
            <source>Same wind discard.</source>
            <translation>四风连打。</translation>
        </message>
        <message>
            <source>No-one declared win after all player declared riichi.</source>
            <translation>所有玩家立直后无人和牌。</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>准备好了</translation>
        </message>
        <message>
            <source>Next hand</source>
            <translation>下一局</translation>
        </message>
        <message>
            <source>Play (%1)</source>
            <translation>开始 (%1)</translation>
        </message>
    </context>
    <context>
        <name>WatchingWindowWidget</name>
        <message>
            <source>Watching</source>
            <translation>观战中</translation>
        </message>
        <message>
            <source>You've been unseated from this table.</source>
            <translation>您已离开此牌桌的座位。</translation>
        </message>
        <message>
            <source>If you want to watch the game, just wait until it starts.</source>
            <translation>如果您想观战，请等待对局开始。</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>加入</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>离开牌桌</translation>
        </message>
    </context>
</TS>
