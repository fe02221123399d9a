<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
    <context>
        <name>AvatarDialog</name>
        <message>
            <source>Choose avatar</source>
            <translation>Choose avatar</translation>
        </message>
        <message>
            <source>Avatar images can only be 64x64 pixels (will be scaled down if larger)</source>
            <translation>Avatar images can only be 64x64 pixels (will be scaled down if larger)</translation>
        </message>
        <message>
            <source>Custom...</source>
            <translation>Custom...</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Failed to change avatar</source>
            <translation>Failed to change avatar</translation>
        </message>
        <message>
            <source>Locate Avatar Image</source>
            <translation>Locate Avatar Image</translation>
        </message>
        <message>
            <source>Image files</source>
            <translation>Image files</translation>
        </message>
        <message>
            <source>The file %1 is unreadable</source>
            <translation>The file %1 is unreadable</translation>
        </message>
        <message>
            <source>The file %1 is an invalid image</source>
            <translation>The file %1 is an invalid image</translation>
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
            <translation>Send</translation>
        </message>
        <message>
            <source>Manager chat</source>
            <translation>Manager chat</translation>
        </message>
        <message>
            <source>Not connected</source>
            <translation>Not connected</translation>
        </message>
        <message>
            <source>No player database</source>
            <translation>No player database</translation>
        </message>
    </context>
    <context>
        <name>ComingEventPopup</name>
        <message>
            <source>Server will go down for maintenance in %1</source>
            <translation>Server will go down for maintenance in %1</translation>
        </message>
        <message>
            <source>You are registered for tournament starting in %1</source>
            <translation>You are registered for tournament starting in %1</translation>
        </message>
        <message>
            <source>Next tournament round starts in %1</source>
            <translation>Next tournament round starts in %1</translation>
        </message>
        <message>
            <source>Current tournament round ends in %1</source>
            <translation>Current tournament round ends in %1</translation>
        </message>
    </context>
    <context>
        <name>ComingTournamentsWidget</name>
        <message>
            <source>Upcoming tournaments</source>
            <translation>Upcoming tournaments</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>Register</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>Unregister</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>Info</translation>
        </message>
    </context>
    <context>
        <name>CompactCityView</name>
        <message>
            <source>Remaining tiles</source>
            <translation>Remaining tiles</translation>
        </message>
    </context>
    <context>
        <name>CompactTableItem</name>
        <message>
            <source>Rules:</source>
            <translation>Rules:</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>Speed:</translation>
        </message>
        <message>
            <source>Buy-in:</source>
            <translation>Buy-in:</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>Max win:</translation>
        </message>
        <message>
            <source>Players:</source>
            <translation>Players:</translation>
        </message>
    </context>
    <context>
        <name>ConcealedActionDialog</name>
        <message>
            <source>Riichi</source>
            <translation>Riichi</translation>
        </message>
        <message>
            <source>Kong</source>
            <translation>Kong</translation>
        </message>
        <message>
            <source>Pong to kong</source>
            <translation>Pong to kong</translation>
        </message>
        <message>
            <source>Replace flower</source>
            <translation>Replace flower</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>ConferenceView</name>
        <message>
            <source>Send</source>
            <translation>Send</translation>
        </message>
    </context>
    <context>
        <name>ConferenceWidget</name>
        <message>
            <source>Not connected</source>
            <translation>Not connected</translation>
        </message>
        <message>
            <source>Lobby chat unavailable</source>
            <translation>Lobby chat unavailable</translation>
        </message>
        <message>
            <source>Table chat only available to players</source>
            <translation>Table chat only available to players</translation>
        </message>
        <message>
            <source>No error</source>
            <translation>No error</translation>
        </message>
        <message>
            <source>Undefined error</source>
            <translation>Undefined error</translation>
        </message>
        <message>
            <source>You've been banned from this room</source>
            <translation>You've been banned from this room</translation>
        </message>
        <message>
            <source>The room is password protected</source>
            <translation>The room is password protected</translation>
        </message>
        <message>
            <source>This is a members only room</source>
            <translation>This is a members only room</translation>
        </message>
        <message>
            <source>Your nickname is already in use in this room</source>
            <translation>Your nickname is already in use in this room</translation>
        </message>
        <message>
            <source>The room is full</source>
            <translation>The room is full</translation>
        </message>
        <message>
            <source>The room is locked</source>
            <translation>The room is locked</translation>
        </message>
        <message>
            <source>The room doesn't exist</source>
            <translation>The room doesn't exist</translation>
        </message>
        <message>
            <source>%1 joined the chat</source>
            <translation>%1 joined the chat</translation>
        </message>
        <message>
            <source>%1 left the chat</source>
            <translation>%1 left the chat</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat</source>
            <translation>%1 has been banned from the chat</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat</source>
            <translation>%1 has been kicked from the chat</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat due to %2</source>
            <translation>%1 has been banned from the chat due to %2</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat due to %2</source>
            <translation>%1 has been kicked from the chat due to %2</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat by %2</source>
            <translation>%1 has been banned from the chat by %2</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat by %2</source>
            <translation>%1 has been kicked from the chat by %2</translation>
        </message>
        <message>
            <source>%1 has been banned from the chat by %2 due to %3</source>
            <translation>%1 has been banned from the chat by %2 due to %3</translation>
        </message>
        <message>
            <source>%1 has been kicked from the chat by %2 due to %3</source>
            <translation>%1 has been kicked from the chat by %2 due to %3</translation>
        </message>
    </context>
    <context>
        <name>ConnectionManager</name>
        <message>
            <source>Unable to establish secure connection to server</source>
            <translation>Unable to establish secure connection to server</translation>
        </message>
        <message>
            <source>Connection to port %1 on host %2 refused, retry?</source>
            <translation>Connection to port %1 on host %2 refused, retry?</translation>
        </message>
        <message>
            <source>Host %1 not found, retry?</source>
            <translation>Host %1 not found, retry?</translation>
        </message>
        <message>
            <source>Network error</source>
            <translation>Network error</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>Failed</translation>
        </message>
        <message>
            <source>Denied</source>
            <translation>Denied</translation>
        </message>
        <message>
            <source>Already Seated</source>
            <translation>Already Seated</translation>
        </message>
        <message>
            <source>Plain string</source>
            <translation>Plain string</translation>
        </message>
        <message>
            <source>Forbidden</source>
            <translation>Forbidden</translation>
        </message>
        <message>
            <source>User name already in use</source>
            <translation>User name already in use</translation>
        </message>
        <message>
            <source>User name invalid</source>
            <translation>User name invalid</translation>
        </message>
        <message>
            <source>Password invalid</source>
            <translation>Password invalid</translation>
        </message>
        <message>
            <source>Email already in use</source>
            <translation>Email already in use</translation>
        </message>
        <message>
            <source>Email invalid</source>
            <translation>Email invalid</translation>
        </message>
        <message>
            <source>Screen name already taken</source>
            <translation>Screen name already taken</translation>
        </message>
        <message>
            <source>You have already chosen a screen name</source>
            <translation>You have already chosen a screen name</translation>
        </message>
        <message>
            <source>Invalid screen name</source>
            <translation>Invalid screen name</translation>
        </message>
        <message>
            <source>Too long or too short screen name</source>
            <translation>Too long or too short screen name</translation>
        </message>
        <message>
            <source>Screen name not found</source>
            <translation>Screen name not found</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Not registered</source>
            <translation>Not registered</translation>
        </message>
        <message>
            <source>Tournament finished</source>
            <translation>Tournament finished</translation>
        </message>
        <message>
            <source>Registration not closed</source>
            <translation>Registration not closed</translation>
        </message>
        <message>
            <source>Invalid state</source>
            <translation>Invalid state</translation>
        </message>
        <message>
            <source>The request could not be sent.</source>
            <translation>The request could not be sent.</translation>
        </message>
        <message>
            <source>The server's certificate does not match the host name %1.</source>
            <extracomment>%1 is the host name the client connected to</extracomment>
            <translation>The server's certificate does not match the host name %1.</translation>
        </message>
        <message>
            <source>The server's certificate is not trusted.</source>
            <translation>The server's certificate is not trusted.</translation>
        </message>
        <message>
            <source>The server's certificate has expired.</source>
            <translation>The server's certificate has expired.</translation>
        </message>
    </context>
    <context>
        <name>CreateUserForm</name>
        <message>
            <source>Create New User</source>
            <translation>Create New User</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>User name</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>Email</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>Repeat Password</source>
            <translation>Repeat Password</translation>
        </message>
        <message>
            <source>Create User</source>
            <translation>Create User</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>CreateUserWindow</name>
        <message>
            <source>User name</source>
            <translation>User name</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>I'm over %L1 years old</source>
            <translation>I'm over %L1 years old</translation>
        </message>
        <message>
            <source>I accept the &lt;a style="%1" href="about:blank"&gt;terms and conditions&lt;/a&gt;</source>
            <translation>I accept the &lt;a style="%1" href="about:blank"&gt;terms and conditions&lt;/a&gt;</translation>
        </message>
        <message>
            <source>User name must contain between %1 and %2 characters</source>
            <translation>User name must contain between %1 and %2 characters</translation>
        </message>
        <message>
            <source>Password must contain between %1 and %2 characters</source>
            <translation>Password must contain between %1 and %2 characters</translation>
        </message>
        <message>
            <source>Repeated password doesn't match</source>
            <translation>Repeated password doesn't match</translation>
        </message>
        <message>
            <source>Register User</source>
            <translation>Register User</translation>
        </message>
        <message>
            <source>Your account has been created. Please activate it with the link in the email we sent you, then log in.</source>
            <translation>Your account has been created. Please activate it with the link in the email we sent you, then log in.</translation>
        </message>
    </context>
    <context>
        <name>DebugDialog</name>
        <message>
            <source>Reload css</source>
            <translation>Reload css</translation>
        </message>
        <message>
            <source>Debug info</source>
            <translation>Debug info</translation>
        </message>
        <message>
            <source>Ping</source>
            <translation>Ping</translation>
        </message>
        <message>
            <source>Network</source>
            <translation>Network</translation>
        </message>
        <message>
            <source>Game:</source>
            <translation>Game:</translation>
        </message>
        <message>
            <source>Css</source>
            <translation>Css</translation>
        </message>
        <message>
            <source>rx: %1 b/s</source>
            <translation>rx: %1 b/s</translation>
        </message>
        <message>
            <source>tx: %1 b/s</source>
            <translation>tx: %1 b/s</translation>
        </message>
        <message>
            <source>%1ms (min %2, max %3, mean %4)</source>
            <translation>%1ms (min %2, max %3, mean %4)</translation>
        </message>
    </context>
    <context>
        <name>EmbeddedBrowser</name>
        <message>
            <source>Secure connection</source>
            <translation>Secure connection</translation>
        </message>
        <message>
            <source>Insecure connection</source>
            <translation>Insecure connection</translation>
        </message>
    </context>
    <context>
        <name>EmptySeatWidget</name>
        <message>
            <source>Waiting for player</source>
            <translation>Waiting for player</translation>
        </message>
    </context>
    <context>
        <name>FriendDetailView</name>
        <message>
            <source>Message</source>
            <translation>Message</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Player is seated at:</source>
            <translation>Player is seated at:</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>Join</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>Watch</translation>
        </message>
        <message>
            <source>Friend Details</source>
            <translation>Friend Details</translation>
        </message>
    </context>
    <context>
        <name>FriendDetailWindow</name>
        <message>
            <source>%1 with status "%2"</source>
            <comment>%1 is availability type, %2 is user status message</comment>
            <translation>%1 with status "%2"</translation>
        </message>
        <message>
            <source>Friend details for %1</source>
            <translation>Friend details for %1</translation>
        </message>
    </context>
    <context>
        <name>FriendSearchView</name>
        <message>
            <source>Friend search results</source>
            <translation>Friend search results</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>Add to friends</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>FriendSearchWindow</name>
        <message>
            <source>User</source>
            <translation>User</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>Add to friends</translation>
        </message>
        <message>
            <source>Add item to friends list</source>
            <translation>Add item to friends list</translation>
        </message>
        <message>
            <source>Search error</source>
            <translation>Search error</translation>
        </message>
        <message numerus="yes">
            <source>%Ln user(s) found</source>
            <translation>
                <numerusform>%Ln user found</numerusform>
                <numerusform>%Ln users found</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>FriendsRosterModel</name>
        <message>
            <source>offline</source>
            <translation>offline</translation>
        </message>
        <message>
            <source>online</source>
            <translation>online</translation>
        </message>
        <message>
            <source>away</source>
            <translation>away</translation>
        </message>
        <message>
            <source>talkative</source>
            <translation>talkative</translation>
        </message>
        <message>
            <source>busy</source>
            <translation>busy</translation>
        </message>
        <message>
            <source>&lt;unknown availability&gt;</source>
            <translation>&lt;unknown availability&gt;</translation>
        </message>
        <message>
            <source>%1 is %2 with status "%3"</source>
            <comment>%1 is friend name, %2 is availability type, %3 is user status message</comment>
            <translation>%1 is %2 with status "%3"</translation>
        </message>
        <message>
            <source>%1 is %2</source>
            <comment>%1 is friend name, %2 is availability type</comment>
            <translation>%1 is %2</translation>
        </message>
    </context>
    <context>
        <name>FriendsView</name>
        <message>
            <source>Add friends and see when they are online!</source>
            <translation>Add friends and see when they are online!</translation>
        </message>
        <message>
            <source>Friends</source>
            <translation>Friends</translation>
        </message>
        <message>
            <source>Friend Details</source>
            <translation>Friend Details</translation>
        </message>
        <message>
            <source>Find friend</source>
            <translation>Find friend</translation>
        </message>
    </context>
    <context>
        <name>FriendsWindow</name>
        <message>
            <source>Remove</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Remove user from list</source>
            <translation>Remove user from list</translation>
        </message>
        <message>
            <source>You cannot add yourself to your friends.</source>
            <translation>You cannot add yourself to your friends.</translation>
        </message>
        <message>
            <source>%1 is already in your friends list.</source>
            <extracomment>%1 is the friend's screen name</extracomment>
            <translation>%1 is already in your friends list.</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>Add to friends</translation>
        </message>
    </context>
    <context>
        <name>GameWindow</name>
        <message>
            <source>Table does not exist</source>
            <translation>Table does not exist</translation>
        </message>
        <message>
            <source>Table has been removed from server, press Ok to go back to lobby</source>
            <translation>Table has been removed from server, press Ok to go back to lobby</translation>
        </message>
        <message>
            <source>Kicked</source>
            <translation>Kicked</translation>
        </message>
        <message>
            <source>You were kicked from the table.</source>
            <translation>You were kicked from the table.</translation>
        </message>
        <message>
            <source>You do not have enough funds to play another hand.
Do you want to make a deposit now?</source>
            <translation>You do not have enough funds to play another hand.
Do you want to make a deposit now?</translation>
        </message>
        <message>
            <source>Server error</source>
            <translation>Server error</translation>
        </message>
        <message>
            <source>A server error occured and the tournament will be aborted.
Check tournament rules for details regarding the distribution of the prize pool.</source>
            <translation>A server error occured and the tournament will be aborted.
Check tournament rules for details regarding the distribution of the prize pool.</translation>
        </message>
        <message>
            <source>A server error occured and the game was aborted.
Your bet and fee will be repaid.</source>
            <translation>A server error occured and the game was aborted.
Your bet and fee will be repaid.</translation>
        </message>
        <message>
            <source>You were kicked from the table as the server will be unavailable due to mainenance.</source>
            <translation>You were kicked from the table as the server will be unavailable due to mainenance.</translation>
        </message>
        <message>
            <source>You were kicked from the table as it will be removed.</source>
            <translation>You were kicked from the table as it will be removed.</translation>
        </message>
        <message>
            <source>%1 joined the table</source>
            <translation>%1 joined the table</translation>
        </message>
        <message>
            <source>You've been unseated from this table.</source>
            <translation>You've been unseated from this table.</translation>
        </message>
        <message>
            <source>%1 left the table</source>
            <translation>%1 left the table</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>Leave Table</translation>
        </message>
        <message>
            <source>Table round ended</source>
            <translation>Table round ended</translation>
        </message>
        <message>
            <source>Tournament round ended</source>
            <translation>Tournament round ended</translation>
        </message>
        <message>
            <source>The tournament round has ended, press Ok to go back to lobby</source>
            <translation>The tournament round has ended, press Ok to go back to lobby</translation>
        </message>
        <message>
            <source>Hand started</source>
            <translation>Hand started</translation>
        </message>
        <message>
            <source>Hand ended in washout!</source>
            <translation>Hand ended in washout!</translation>
        </message>
        <message>
            <source>%1 declared mahjong!</source>
            <translation>%1 declared mahjong!</translation>
        </message>
        <message>
            <source>%1 and %2 declared mahjong!</source>
            <translation>%1 and %2 declared mahjong!</translation>
        </message>
        <message>
            <source>%1, %2 and %3 declared mahjong!</source>
            <translation>%1, %2 and %3 declared mahjong!</translation>
        </message>
        <message>
            <source>Are you sure you want to leave table %1?</source>
            <translation>Are you sure you want to leave table %1?</translation>
        </message>
    </context>
    <context>
        <name>JoinDialog</name>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Accept</source>
            <translation>Accept</translation>
        </message>
        <message>
            <source>Deposit</source>
            <translation>Deposit</translation>
        </message>
        <message>
            <source>Tournament registration</source>
            <translation>Tournament registration</translation>
        </message>
        <message>
            <source>Name: %1</source>
            <translation>Name: %1</translation>
        </message>
        <message>
            <source>Start: %1</source>
            <translation>Start: %1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>Buy-in: %1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>Pot: %1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>Rules: %1</translation>
        </message>
        <message>
            <source>Registered Players: %1</source>
            <translation>Registered Players: %1</translation>
        </message>
        <message>
            <source>Accepting the tournament will withdraw the buy-in from your account. If you choose to unregister from the tournament at a later time, but before the tournament starts, the buy-in will be refunded to your account.</source>
            <translation>Accepting the tournament will withdraw the buy-in from your account. If you choose to unregister from the tournament at a later time, but before the tournament starts, the buy-in will be refunded to your account.</translation>
        </message>
        <message>
            <source>You do not have sufficient funds in your account to play. Please deposit more money to your account to continue playing.</source>
            <translation>You do not have sufficient funds in your account to play. Please deposit more money to your account to continue playing.</translation>
        </message>
    </context>
    <context>
        <name>LobbySummary</name>
        <message>
            <source>Lobby</source>
            <translation>Lobby</translation>
        </message>
        <message>
            <source>Latest logins:</source>
            <translation>Latest logins:</translation>
        </message>
        <message>
            <source>Players online: %1</source>
            <translation>Players online: %1</translation>
        </message>
        <message>
            <source>Tables in play: %1</source>
            <translation>Tables in play: %1</translation>
        </message>
    </context>
    <context>
        <name>LobbyView</name>
        <message>
            <source>Rules</source>
            <translation>Rules</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>Riichi</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>Hong Kong</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>MCR</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>Classic</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>Buy-in</translation>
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
            <translation>Practice</translation>
        </message>
        <message>
            <source>Game type</source>
            <translation>Game type</translation>
        </message>
        <message>
            <source>Single hand</source>
            <translation>Single hand</translation>
        </message>
        <message>
            <source>A single hand without prevalent wind
Wind rotation between every hand</source>
            <translation>A single hand without prevalent wind
Wind rotation between every hand</translation>
        </message>
        <message>
            <source>East only</source>
            <translation>East only</translation>
        </message>
        <message>
            <source>Only the east round is played
Prevalent wind is used
Final score is used for settlement calculations</source>
            <translation>Only the east round is played
Prevalent wind is used
Final score is used for settlement calculations</translation>
        </message>
        <message>
            <source>Full game</source>
            <translation>Full game</translation>
        </message>
        <message>
            <source>Two or four wind rounds, depending on ruleset, are played
Prevalent wind is used
Final score is used for settlement calculations</source>
            <translation>Two or four wind rounds, depending on ruleset, are played
Prevalent wind is used
Final score is used for settlement calculations</translation>
        </message>
        <message>
            <source>View all available tables</source>
            <translation>View all available tables</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>Find:</translation>
        </message>
    </context>
    <context>
        <name>LocalizationDb</name>
        <message>
            <source>Table(%1)</source>
            <translation>Table(%1)</translation>
        </message>
    </context>
    <context>
        <name>LoginForm</name>
        <message>
            <source>Log in to Mahjong</source>
            <translation>Log in to Mahjong</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>User name</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>Log in</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>Register</translation>
        </message>
        <message>
            <source>Choose language</source>
            <translation>Choose language</translation>
        </message>
    </context>
    <context>
        <name>LoginWindow</name>
        <message>
            <source>&lt;a style="%1" href="about:blank"&gt;Reset password&lt;/a&gt;</source>
            <translation>&lt;a style="%1" href="about:blank"&gt;Reset password&lt;/a&gt;</translation>
        </message>
        <message>
            <source>You are not allowed to login, please contact support.</source>
            <translation>You are not allowed to login, please contact support.</translation>
        </message>
        <message>
            <source>Server error!</source>
            <translation>Server error!</translation>
        </message>
        <message>
            <source>You need to verify your email first! Please check your inbox for verification email. Contact support if problem persists.</source>
            <translation>You need to verify your email first! Please check your inbox for verification email. Contact support if problem persists.</translation>
        </message>
        <message>
            <source>You have excluded yourself from playing. Contact support if this is incorrect.</source>
            <translation>You have excluded yourself from playing. Contact support if this is incorrect.</translation>
        </message>
        <message>
            <source>You have made 6 wrong login attempts. For security reasons your account will be inactive for 10 minutes.
If you do not remember your password please reset your password and wait for 10 minutes. If you still have problems please contact support.</source>
            <translation>You have made 6 wrong login attempts. For security reasons your account will be inactive for 10 minutes.
If you do not remember your password please reset your password and wait for 10 minutes. If you still have problems please contact support.</translation>
        </message>
        <message>
            <source>Your IP address is blacklisted, please contact support.</source>
            <translation>Your IP address is blacklisted, please contact support.</translation>
        </message>
        <message>
            <source>Unknown login failure!</source>
            <translation>Unknown login failure!</translation>
        </message>
        <message>
            <source>Login failed</source>
            <translation>Login failed</translation>
        </message>
        <message>
            <source>Connecting...</source>
            <translation>Connecting...</translation>
        </message>
        <message>
            <source>Log in</source>
            <translation>Log in</translation>
        </message>
    </context>
    <context>
        <name>Mahjong</name>
        <message>
            <source>Concealed</source>
            <translation>Concealed</translation>
        </message>
        <message>
            <source>Green Dragon</source>
            <translation>Green Dragon</translation>
        </message>
        <message>
            <source>Red Dragon</source>
            <translation>Red Dragon</translation>
        </message>
        <message>
            <source>White Dragon</source>
            <translation>White Dragon</translation>
        </message>
        <message>
            <source>East Wind</source>
            <translation>East Wind</translation>
        </message>
        <message>
            <source>South Wind</source>
            <translation>South Wind</translation>
        </message>
        <message>
            <source>West Wind</source>
            <translation>West Wind</translation>
        </message>
        <message>
            <source>North Wind</source>
            <translation>North Wind</translation>
        </message>
        <message>
            <source>Spring</source>
            <translation>Spring</translation>
        </message>
        <message>
            <source>Summer</source>
            <translation>Summer</translation>
        </message>
        <message>
            <source>Autumn</source>
            <translation>Autumn</translation>
        </message>
        <message>
            <source>Winter</source>
            <translation>Winter</translation>
        </message>
        <message>
            <source>%1 %L2</source>
            <comment>Season and number, e.g. Winter 2</comment>
            <translation>%1 %L2</translation>
        </message>
        <message>
            <source>Plum blossom</source>
            <translation>Plum blossom</translation>
        </message>
        <message>
            <source>Orchid</source>
            <translation>Orchid</translation>
        </message>
        <message>
            <source>Chrysanthemum</source>
            <translation>Chrysanthemum</translation>
        </message>
        <message>
            <source>Bamboo</source>
            <comment>flower</comment>
            <translation>Bamboo</translation>
        </message>
        <message>
            <source>%1 %L2</source>
            <comment>Flower and number, e.g. Orchid 3</comment>
            <translation>%1 %L2</translation>
        </message>
        <message>
            <source>Bamboo</source>
            <translation>Bamboo</translation>
        </message>
        <message>
            <source>Character</source>
            <translation>Character</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>Circle</translation>
        </message>
        <message>
            <source>%1 %L2</source>
            <comment>Suit and number, e.g. Bamboo 7</comment>
            <translation>%1 %L2</translation>
        </message>
        <message>
            <source>East</source>
            <translation>East</translation>
        </message>
        <message>
            <source>South</source>
            <translation>South</translation>
        </message>
        <message>
            <source>West</source>
            <translation>West</translation>
        </message>
        <message>
            <source>North</source>
            <translation>North</translation>
        </message>
        <message>
            <source>Prevalent wind: East</source>
            <translation>Prevalent wind: East</translation>
        </message>
        <message>
            <source>Prevalent wind: South</source>
            <translation>Prevalent wind: South</translation>
        </message>
        <message>
            <source>Prevalent wind: West</source>
            <translation>Prevalent wind: West</translation>
        </message>
        <message>
            <source>Prevalent wind: North</source>
            <translation>Prevalent wind: North</translation>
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
        <message>
            <source>%1</source>
            <comment>account balance</comment>
            <translation>%1</translation>
        </message>
        <message>
            <source>%1 (+%2 reserved)</source>
            <comment>account balance and reserved amount</comment>
            <translation>%1 (+%2 reserved)</translation>
        </message>
    </context>
    <context>
        <name>MahjongDialog</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
    </context>
    <context>
        <name>MainView</name>
        <message>
            <source>My account</source>
            <translation>My account</translation>
        </message>
        <message>
            <source>Support</source>
            <translation>Support</translation>
        </message>
        <message>
            <source>Fullscreen</source>
            <translation>Fullscreen</translation>
        </message>
        <message>
            <source>Toggle fullscreen</source>
            <translation>Toggle fullscreen</translation>
        </message>
        <message>
            <source>Ctrl+F</source>
            <comment>Toggle fullscreen</comment>
            <translation>Ctrl+F</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>Cashier</source>
            <translation>Cashier</translation>
        </message>
        <message>
            <source>Lobby chat</source>
            <translation>Lobby chat</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>Resolution too low!</source>
            <translation>Resolution too low!</translation>
        </message>
        <message>
            <source>You should have a resolution of at least 1024x768, you currently have %L1x%L2</source>
            <translation>You should have a resolution of at least 1024x768, you currently have %L1x%L2</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>The server closed the connection</source>
            <translation>The server closed the connection</translation>
        </message>
        <message>
            <source>Forced logout</source>
            <translation>Forced logout</translation>
        </message>
        <message>
            <source>You were forcefully logged out!</source>
            <translation>You were forcefully logged out!</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>Failed</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>Are you sure you want to quit?</source>
            <translation>Are you sure you want to quit?</translation>
        </message>
        <message>
            <source>Windowed</source>
            <translation>Windowed</translation>
        </message>
        <message>
            <source>Fullscreen</source>
            <translation>Fullscreen</translation>
        </message>
        <message>
            <source>Local time is %1</source>
            <translation>Local time is %1</translation>
        </message>
        <message>
            <source>Tournament starts in: %1</source>
            <translation>Tournament starts in: %1</translation>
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
            <translation>Start</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Play</translation>
        </message>
        <message>
            <source>Tournaments</source>
            <translation>Tournaments</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>Friends</source>
            <translation>Friends</translation>
        </message>
        <message>
            <source>Game Guide</source>
            <translation>Game Guide</translation>
        </message>
        <message>
            <source>Join game failed!</source>
            <translation>Join game failed!</translation>
        </message>
        <message>
            <source>Failed to join game.
Please try again in a little while.
If problem persists please contact support</source>
            <translation>Failed to join game.
Please try again in a little while.
If problem persists please contact support</translation>
        </message>
        <message>
            <source>Rejoin Table</source>
            <translation>Rejoin Table</translation>
        </message>
        <message>
            <source>Do you want to rejoin table %1?</source>
            <translation>Do you want to rejoin table %1?</translation>
        </message>
        <message>
            <source>Watch Table</source>
            <translation>Watch Table</translation>
        </message>
        <message>
            <source>Do you want to continue watching table %1?</source>
            <translation>Do you want to continue watching table %1?</translation>
        </message>
        <message>
            <source>Not allowed to join table</source>
            <translation>Not allowed to join table</translation>
        </message>
        <message>
            <source>Join Error</source>
            <translation>Join Error</translation>
        </message>
        <message>
            <source>Table Full</source>
            <translation>Table Full</translation>
        </message>
        <message>
            <source>Table In Play</source>
            <translation>Table In Play</translation>
        </message>
        <message>
            <source>You don't have enough money on your account to join the table.
Do you want to make a deposit now?</source>
            <translation>You don't have enough money on your account to join the table.
Do you want to make a deposit now?</translation>
        </message>
        <message>
            <source>A player with the same IP address as you has already joined the table.
Please contact the support to remedy the situation.</source>
            <translation>A player with the same IP address as you has already joined the table.
Please contact the support to remedy the situation.</translation>
        </message>
        <message>
            <source>You are not allowed to play on money tables.</source>
            <translation>You are not allowed to play on money tables.</translation>
        </message>
        <message>
            <source>You are not fully registered and therefore not allowed to play for money.
Do you want to complete your registration now?</source>
            <translation>You are not fully registered and therefore not allowed to play for money.
Do you want to complete your registration now?</translation>
        </message>
        <message>
            <source>You are not allowed to play, server will be unavailable due to maintenance.</source>
            <translation>You are not allowed to play, server will be unavailable due to maintenance.</translation>
        </message>
        <message>
            <source>You are not allowed to play, the table will soon be removed.</source>
            <translation>You are not allowed to play, the table will soon be removed.</translation>
        </message>
        <message>
            <source>Join Failed</source>
            <translation>Join Failed</translation>
        </message>
        <message>
            <source>Join not allowed</source>
            <translation>Join not allowed</translation>
        </message>
        <message>
            <source>Watch not allowed</source>
            <translation>Watch not allowed</translation>
        </message>
        <message>
            <source>Table not accessible.</source>
            <translation>Table not accessible.</translation>
        </message>
        <message>
            <source>Watch Failed</source>
            <translation>Watch Failed</translation>
        </message>
        <message>
            <source>You are already seated at table %L1.
Do you want to rejoin?</source>
            <translation>You are already seated at table %L1.
Do you want to rejoin?</translation>
        </message>
        <message>
            <source>New tournament round - %1</source>
            <translation>New tournament round - %1</translation>
        </message>
        <message>
            <source>Continuing tournament round - %1</source>
            <translation>Continuing tournament round - %1</translation>
        </message>
        <message>
            <source>You have been assigned to tournament table %1. Show now?</source>
            <translation>You have been assigned to tournament table %1. Show now?</translation>
        </message>
        <message>
            <source>You are assigned to tournament table %1. Show now?</source>
            <translation>You are assigned to tournament table %1. Show now?</translation>
        </message>
        <message>
            <source>System message</source>
            <translation>System message</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>A server error occurred during tournament %1 and the tournament was aborted.
Check tournament rules for details regarding the distribution of the prize pool.</source>
            <translation>A server error occurred during tournament %1 and the tournament was aborted.
Check tournament rules for details regarding the distribution of the prize pool.</translation>
        </message>
        <message>
            <source>This is you</source>
            <translation>This is you</translation>
        </message>
        <message>
            <source>Add to friends</source>
            <translation>Add to friends</translation>
        </message>
        <message>
            <source>You have %1</source>
            <translation>You have %1</translation>
        </message>
        <message>
            <source>Registration</source>
            <translation>Registration</translation>
        </message>
        <message>
            <source>Tournament registration</source>
            <translation>Tournament registration</translation>
        </message>
        <message>
            <source>Chat is not available</source>
            <translation>Chat is not available</translation>
        </message>
        <message>
            <source>Friend is offline</source>
            <translation>Friend is offline</translation>
        </message>
        <message>
            <source>Watch table %1</source>
            <extracomment>%1 is table name</extracomment>
            <translation>Watch table %1</translation>
        </message>
        <message>
            <source>Friend is only playing at this table</source>
            <translation>Friend is only playing at this table</translation>
        </message>
        <message>
            <source>Friend is not playing</source>
            <translation>Friend is not playing</translation>
        </message>
        <message>
            <source>Unfortunately you were among the last players to register for tournament '%1' and you have been
 unregistered to make sure every tournament table has exactly four players. Your buy-in and fee will be repaid.</source>
            <translation>Unfortunately you were among the last players to register for tournament '%1' and you have been
 unregistered to make sure every tournament table has exactly four players. Your buy-in and fee will be repaid.</translation>
        </message>
        <message>
            <source>You have been unregistered from tournament '%1' because you were offline when the registration closed.</source>
            <translation>You have been unregistered from tournament '%1' because you were offline when the registration closed.</translation>
        </message>
        <message>
            <source>Table %1 cannot be watched now (the server answered: %2).
It may have closed or be starting over. Choose another table in the lobby, or try again in a little while.</source>
            <translation>Table %1 cannot be watched now (the server answered: %2).
It may have closed or be starting over. Choose another table in the lobby, or try again in a little while.</translation>
        </message>
    </context>
    <context>
        <name>MeldAuction</name>
        <message>
            <source>Mahjong</source>
            <translation>Mahjong</translation>
        </message>
        <message>
            <source>Alt+M</source>
            <comment>Mahjong</comment>
            <translation>Alt+M</translation>
        </message>
        <message>
            <source>Pass</source>
            <translation>Pass</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Choose Meld</source>
            <translation>Choose Meld</translation>
        </message>
        <message>
            <source>Rob the Kong</source>
            <translation>Rob the Kong</translation>
        </message>
        <message>
            <source>Replace tiles</source>
            <translation>Replace tiles</translation>
        </message>
    </context>
    <context>
        <name>MeldChoice</name>
        <message>
            <source>Chow Low</source>
            <translation>Chow Low</translation>
        </message>
        <message>
            <source>Alt+1</source>
            <comment>Chow Low</comment>
            <translation>Alt+1</translation>
        </message>
        <message>
            <source>Chow Mid</source>
            <translation>Chow Mid</translation>
        </message>
        <message>
            <source>Alt+2</source>
            <comment>Chow Mid</comment>
            <translation>Alt+2</translation>
        </message>
        <message>
            <source>Chow Hi</source>
            <translation>Chow Hi</translation>
        </message>
        <message>
            <source>Alt+3</source>
            <comment>Chow Hi</comment>
            <translation>Alt+3</translation>
        </message>
        <message>
            <source>Kong</source>
            <translation>Kong</translation>
        </message>
        <message>
            <source>Alt+K</source>
            <comment>Kong</comment>
            <translation>Alt+K</translation>
        </message>
        <message>
            <source>Pong</source>
            <translation>Pong</translation>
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
            <translation>New version available</translation>
        </message>
        <message>
            <source>A new version is available!</source>
            <translation>A new version is available!</translation>
        </message>
        <message>
            <source>Waiting for update...</source>
            <translation>Waiting for update...</translation>
        </message>
        <message>
            <source>Click here to download new version!</source>
            <translation>Click here to download new version!</translation>
        </message>
        <message>
            <source>Download error</source>
            <translation>Download error</translation>
        </message>
        <message>
            <source>Download failed: %1.</source>
            <translation>Download failed: %1.</translation>
        </message>
        <message>
            <source>the address %1 is not secure</source>
            <translation>the address %1 is not secure</translation>
        </message>
        <message>
            <source>the address %1 names no file</source>
            <translation>the address %1 names no file</translation>
        </message>
        <message>
            <source>Unable to open file %1: %2.</source>
            <translation>Unable to open file %1: %2.</translation>
        </message>
        <message>
            <source>Client download</source>
            <translation>Client download</translation>
        </message>
        <message>
            <source>Download failed: %1 %2</source>
            <translation>Download failed: %1 %2</translation>
        </message>
        <message>
            <source>received %1 of %2 bytes</source>
            <translation>received %1 of %2 bytes</translation>
        </message>
        <message>
            <source>Install error</source>
            <translation>Install error</translation>
        </message>
        <message>
            <source>Couldn't start the installer!</source>
            <translation>Couldn't start the installer!</translation>
        </message>
    </context>
    <context>
        <name>PlayerDb</name>
        <message>
            <source>The request could not be sent.</source>
            <translation>The request could not be sent.</translation>
        </message>
    </context>
    <context>
        <name>PlayerInactiveWidget</name>
        <message>
            <source>Player inactive</source>
            <translation>Player inactive</translation>
        </message>
        <message>
            <source>Reactivate</source>
            <translation>Reactivate</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>Leave Table</translation>
        </message>
        <message>
            <source>You have been inactive, and will therefore automatically stand down. Please press reactivate to regain control.</source>
            <translation>You have been inactive, and will therefore automatically stand down. Please press reactivate to regain control.</translation>
        </message>
    </context>
    <context>
        <name>PlayerWidget</name>
        <message numerus="yes">
            <source>%nwins</source>
            <comment>don't include %n in translation, only used to get correct noun form</comment>
            <translation>
                <numerusform>win</numerusform>
                <numerusform>wins</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%npts</source>
            <comment>don't include %n in translation, only used to get correct noun form</comment>
            <translation>
                <numerusform>pt</numerusform>
                <numerusform>pts</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>PreferencesView</name>
        <message>
            <source>Change your settings below, changes will take effect immediately.</source>
            <translation>Change your settings below, changes will take effect immediately.</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Language</translation>
        </message>
        <message>
            <source>Game</source>
            <translation>Game</translation>
        </message>
        <message>
            <source>Auto replace bonus tiles</source>
            <translation>Auto replace bonus tiles</translation>
        </message>
        <message>
            <source>Only applicable on MCR rules</source>
            <translation>Only applicable on MCR rules</translation>
        </message>
        <message>
            <source>Auto-close score dialogs</source>
            <translation>Auto-close score dialogs</translation>
        </message>
        <message>
            <source>Controls if score dialogs are automatically closed when a new round begins</source>
            <translation>Controls if score dialogs are automatically closed when a new round begins</translation>
        </message>
        <message>
            <source>Sounds</source>
            <translation>Sounds</translation>
        </message>
        <message>
            <source>Animations</source>
            <translation>Animations</translation>
        </message>
        <message>
            <source>Show full wall</source>
            <translation>Show full wall</translation>
        </message>
        <message>
            <source>Show table invites</source>
            <translation>Show table invites</translation>
        </message>
        <message>
            <source>Click table to discard tile</source>
            <translation>Click table to discard tile</translation>
        </message>
        <message>
            <source>Controls if the last drawn tile may be discarded by clicking on the table</source>
            <translation>Controls if the last drawn tile may be discarded by clicking on the table</translation>
        </message>
        <message>
            <source>Player</source>
            <translation>Player</translation>
        </message>
        <message>
            <source>Choose avatar...</source>
            <translation>Choose avatar...</translation>
        </message>
        <message>
            <source>Tile graphics</source>
            <translation>Tile graphics</translation>
        </message>
        <message>
            <source>Face</source>
            <translation>Face</translation>
        </message>
        <message>
            <source>Back</source>
            <translation>Back</translation>
        </message>
    </context>
    <context>
        <name>RoundScoreBoard</name>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Round %L1/%L2</source>
            <translation>Round %L1/%L2</translation>
        </message>
        <message>
            <source>Round results</source>
            <translation>Round results</translation>
        </message>
        <message>
            <source>Tournament 1</source>
            <translation>Tournament 1</translation>
        </message>
        <message>
            <source>Round 1</source>
            <translation>Round 1</translation>
        </message>
    </context>
    <context>
        <name>RoundScoreWidget</name>
        <message>
            <source>Round balance:</source>
            <translation>Round balance:</translation>
        </message>
        <message>
            <source>Mahjong points:</source>
            <translation>Mahjong points:</translation>
        </message>
        <message>
            <source>Round results:</source>
            <translation>Round results:</translation>
        </message>
        <message>
            <source>Tournament points:</source>
            <translation>Tournament points:</translation>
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
            <translation>Scores</translation>
        </message>
        <message>
            <source>Winning Hand</source>
            <translation>Winning Hand</translation>
        </message>
        <message>
            <source>2:nd place</source>
            <translation>2:nd place</translation>
        </message>
        <message>
            <source>3:rd place</source>
            <translation>3:rd place</translation>
        </message>
        <message>
            <source>4:th place</source>
            <translation>4:th place</translation>
        </message>
        <message>
            <source>Dora/kan dora tiles</source>
            <translation>Dora/kan dora tiles</translation>
        </message>
        <message>
            <source>Ura dora tiles</source>
            <translation>Ura dora tiles</translation>
        </message>
        <message>
            <source>Next hand starts in:</source>
            <translation>Next hand starts in:</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>Ready</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>Leave Table</translation>
        </message>
        <message>
            <source>Next hand</source>
            <translation>Next hand</translation>
        </message>
        <message>
            <source>Play (%1)</source>
            <translation>Play (%1)</translation>
        </message>
        <message>
            <source>Points:</source>
            <translation>Points:</translation>
        </message>
        <message>
            <source>Fans:</source>
            <translation>Fans:</translation>
        </message>
        <message>
            <source>Doubles:</source>
            <translation>Doubles:</translation>
        </message>
        <message>
            <source>Limit hands:</source>
            <translation>Limit hands:</translation>
        </message>
        <message>
            <source>Bonus points:</source>
            <translation>Bonus points:</translation>
        </message>
        <message>
            <source>Hand Score</source>
            <translation>Hand Score</translation>
        </message>
        <message>
            <source>Settlement</source>
            <translation>Settlement</translation>
        </message>
        <message>
            <source>Current Score</source>
            <translation>Current Score</translation>
        </message>
        <message>
            <source>Payment</source>
            <translation>Payment</translation>
        </message>
        <message>
            <source>Losing hand</source>
            <translation>Losing hand</translation>
        </message>
        <message>
            <source>Ready hand</source>
            <translation>Ready hand</translation>
        </message>
        <message>
            <source>Winning hand</source>
            <translation>Winning hand</translation>
        </message>
    </context>
    <context>
        <name>Scores</name>
        <message>
            <source>Bonus</source>
            <translation>Bonus</translation>
        </message>
        <message>
            <source>Going mahjong</source>
            <translation>Going mahjong</translation>
        </message>
        <message>
            <source>Kong of simples</source>
            <translation>Kong of simples</translation>
        </message>
        <message>
            <source>Kong of terminals</source>
            <translation>Kong of terminals</translation>
        </message>
        <message>
            <source>Kong of honors</source>
            <translation>Kong of honors</translation>
        </message>
        <message>
            <source>Concealed kong of simples</source>
            <translation>Concealed kong of simples</translation>
        </message>
        <message>
            <source>Concealed kong of terminals</source>
            <translation>Concealed kong of terminals</translation>
        </message>
        <message>
            <source>Concealed kong of honors</source>
            <translation>Concealed kong of honors</translation>
        </message>
        <message>
            <source>Pong of simples</source>
            <translation>Pong of simples</translation>
        </message>
        <message>
            <source>Pong of terminals</source>
            <translation>Pong of terminals</translation>
        </message>
        <message>
            <source>Pong of honors</source>
            <translation>Pong of honors</translation>
        </message>
        <message>
            <source>Concealed pong of simples</source>
            <translation>Concealed pong of simples</translation>
        </message>
        <message>
            <source>Concealed pong of terminals</source>
            <translation>Concealed pong of terminals</translation>
        </message>
        <message>
            <source>Concealed pong of honors</source>
            <translation>Concealed pong of honors</translation>
        </message>
        <message>
            <source>Chow</source>
            <translation>Chow</translation>
        </message>
        <message>
            <source>Pair</source>
            <translation>Pair</translation>
        </message>
        <message>
            <source>Pair of dragons</source>
            <translation>Pair of dragons</translation>
        </message>
        <message>
            <source>Pair in own and prevailing wind</source>
            <translation>Pair in own and prevailing wind</translation>
        </message>
        <message>
            <source>Pair in own wind</source>
            <translation>Pair in own wind</translation>
        </message>
        <message>
            <source>Pair in prevailing wind</source>
            <translation>Pair in prevailing wind</translation>
        </message>
        <message>
            <source>Filling only place</source>
            <translation>Filling only place</translation>
        </message>
        <message>
            <source>Last tile from wall</source>
            <translation>Last tile from wall</translation>
        </message>
        <message>
            <source>Heavens blessing</source>
            <translation>Heavens blessing</translation>
        </message>
        <message>
            <source>Earths blessing</source>
            <translation>Earths blessing</translation>
        </message>
        <message>
            <source>Catching the moon from the bottom of the sea</source>
            <translation>Catching the moon from the bottom of the sea</translation>
        </message>
        <message>
            <source>Gathering plum blossom from the roof</source>
            <translation>Gathering plum blossom from the roof</translation>
        </message>
        <message>
            <source>Kong on kong</source>
            <translation>Kong on kong</translation>
        </message>
        <message>
            <source>Thirteen unique wonders</source>
            <translation>Thirteen unique wonders</translation>
        </message>
        <message>
            <source>Wriggly snake</source>
            <translation>Wriggly snake</translation>
        </message>
        <message>
            <source>Imperial jade</source>
            <translation>Imperial jade</translation>
        </message>
        <message>
            <source>All honors</source>
            <translation>All honors</translation>
        </message>
        <message>
            <source>Fourfold plenty</source>
            <translation>Fourfold plenty</translation>
        </message>
        <message>
            <source>Heads and tails</source>
            <translation>Heads and tails</translation>
        </message>
        <message>
            <source>Four large blessings special</source>
            <translation>Four large blessings special</translation>
        </message>
        <message>
            <source>Three great scholars special</source>
            <translation>Three great scholars special</translation>
        </message>
        <message>
            <source>Gates of heaven</source>
            <translation>Gates of heaven</translation>
        </message>
        <message>
            <source>Buried treasure</source>
            <translation>Buried treasure</translation>
        </message>
        <message>
            <source>Chicken hand</source>
            <translation>Chicken hand</translation>
        </message>
        <message>
            <source>Pure double chow</source>
            <translation>Pure double chow</translation>
        </message>
        <message>
            <source>Mixed double chow</source>
            <translation>Mixed double chow</translation>
        </message>
        <message>
            <source>Short straight</source>
            <translation>Short straight</translation>
        </message>
        <message>
            <source>Two terminal chows</source>
            <translation>Two terminal chows</translation>
        </message>
        <message>
            <source>Pong of terminals or honors</source>
            <translation>Pong of terminals or honors</translation>
        </message>
        <message>
            <source>Melded kong</source>
            <translation>Melded kong</translation>
        </message>
        <message>
            <source>One voided suit</source>
            <translation>One voided suit</translation>
        </message>
        <message>
            <source>No honors</source>
            <translation>No honors</translation>
        </message>
        <message>
            <source>Flower tiles</source>
            <translation>Flower tiles</translation>
        </message>
        <message>
            <source>Edge wait</source>
            <translation>Edge wait</translation>
        </message>
        <message>
            <source>Closed wait</source>
            <translation>Closed wait</translation>
        </message>
        <message>
            <source>Single wait</source>
            <translation>Single wait</translation>
        </message>
        <message>
            <source>Self drawn</source>
            <translation>Self drawn</translation>
        </message>
        <message>
            <source>Dragon pong</source>
            <translation>Dragon pong</translation>
        </message>
        <message>
            <source>Tile hog</source>
            <translation>Tile hog</translation>
        </message>
        <message>
            <source>Seat wind</source>
            <translation>Seat wind</translation>
        </message>
        <message>
            <source>Prevalent wind</source>
            <translation>Prevalent wind</translation>
        </message>
        <message>
            <source>Concealed hand</source>
            <translation>Concealed hand</translation>
        </message>
        <message>
            <source>Double pong</source>
            <translation>Double pong</translation>
        </message>
        <message>
            <source>Two concealed pongs</source>
            <translation>Two concealed pongs</translation>
        </message>
        <message>
            <source>Concealed kong</source>
            <translation>Concealed kong</translation>
        </message>
        <message>
            <source>All simples</source>
            <translation>All simples</translation>
        </message>
        <message>
            <source>Outside hand</source>
            <translation>Outside hand</translation>
        </message>
        <message>
            <source>Fully concealed hand</source>
            <translation>Fully concealed hand</translation>
        </message>
        <message>
            <source>Two melded kongs</source>
            <translation>Two melded kongs</translation>
        </message>
        <message>
            <source>Last tile</source>
            <translation>Last tile</translation>
        </message>
        <message>
            <source>One melded one concealed kong</source>
            <translation>One melded one concealed kong</translation>
        </message>
        <message>
            <source>Two dragons</source>
            <translation>Two dragons</translation>
        </message>
        <message>
            <source>Melded hand</source>
            <translation>Melded hand</translation>
        </message>
        <message>
            <source>All types</source>
            <translation>All types</translation>
        </message>
        <message>
            <source>Mixed shifted chows</source>
            <translation>Mixed shifted chows</translation>
        </message>
        <message>
            <source>Half flush</source>
            <translation>Half flush</translation>
        </message>
        <message>
            <source>All pongs</source>
            <translation>All pongs</translation>
        </message>
        <message>
            <source>Two concealed kongs</source>
            <translation>Two concealed kongs</translation>
        </message>
        <message>
            <source>Mixed triple chow</source>
            <translation>Mixed triple chow</translation>
        </message>
        <message>
            <source>Mixed shifted pungs</source>
            <translation>Mixed shifted pungs</translation>
        </message>
        <message>
            <source>Last tile draw</source>
            <translation>Last tile draw</translation>
        </message>
        <message>
            <source>Last tile claim</source>
            <translation>Last tile claim</translation>
        </message>
        <message>
            <source>Out with replacement tile</source>
            <translation>Out with replacement tile</translation>
        </message>
        <message>
            <source>Reversible tiles</source>
            <translation>Reversible tiles</translation>
        </message>
        <message>
            <source>Mixed straight</source>
            <translation>Mixed straight</translation>
        </message>
        <message>
            <source>Big three winds</source>
            <translation>Big three winds</translation>
        </message>
        <message>
            <source>Lower four</source>
            <translation>Lower four</translation>
        </message>
        <message>
            <source>Upper four</source>
            <translation>Upper four</translation>
        </message>
        <message>
            <source>Knitted straight</source>
            <translation>Knitted straight</translation>
        </message>
        <message>
            <source>Lesser honors and knitted tiles</source>
            <translation>Lesser honors and knitted tiles</translation>
        </message>
        <message>
            <source>Pure straight</source>
            <translation>Pure straight</translation>
        </message>
        <message>
            <source>Three suited terminal chows</source>
            <translation>Three suited terminal chows</translation>
        </message>
        <message>
            <source>Pure shifted chows</source>
            <translation>Pure shifted chows</translation>
        </message>
        <message>
            <source>All fives</source>
            <translation>All fives</translation>
        </message>
        <message>
            <source>Triple pung</source>
            <translation>Triple pung</translation>
        </message>
        <message>
            <source>Three concealed pungs</source>
            <translation>Three concealed pungs</translation>
        </message>
        <message>
            <source>Seven pairs</source>
            <translation>Seven pairs</translation>
        </message>
        <message>
            <source>Greater honors and knitted tiles</source>
            <translation>Greater honors and knitted tiles</translation>
        </message>
        <message>
            <source>All even pungs</source>
            <translation>All even pungs</translation>
        </message>
        <message>
            <source>Full flush</source>
            <translation>Full flush</translation>
        </message>
        <message>
            <source>Pure triple chow</source>
            <translation>Pure triple chow</translation>
        </message>
        <message>
            <source>Pure shifted pungs</source>
            <translation>Pure shifted pungs</translation>
        </message>
        <message>
            <source>Upper tiles</source>
            <translation>Upper tiles</translation>
        </message>
        <message>
            <source>Middle tiles</source>
            <translation>Middle tiles</translation>
        </message>
        <message>
            <source>Lower tiles</source>
            <translation>Lower tiles</translation>
        </message>
        <message>
            <source>Four pure shifted chows</source>
            <translation>Four pure shifted chows</translation>
        </message>
        <message>
            <source>Three kongs</source>
            <translation>Three kongs</translation>
        </message>
        <message>
            <source>All terminals and honors</source>
            <translation>All terminals and honors</translation>
        </message>
        <message>
            <source>Quadruple chow</source>
            <translation>Quadruple chow</translation>
        </message>
        <message>
            <source>Four pure shifted pungs</source>
            <translation>Four pure shifted pungs</translation>
        </message>
        <message>
            <source>All terminals</source>
            <translation>All terminals</translation>
        </message>
        <message>
            <source>Little four winds</source>
            <translation>Little four winds</translation>
        </message>
        <message>
            <source>Little three dragons</source>
            <translation>Little three dragons</translation>
        </message>
        <message>
            <source>Four concealed pungs</source>
            <translation>Four concealed pungs</translation>
        </message>
        <message>
            <source>Pure terminal chows</source>
            <translation>Pure terminal chows</translation>
        </message>
        <message>
            <source>Big four winds</source>
            <translation>Big four winds</translation>
        </message>
        <message>
            <source>Big three dragons</source>
            <translation>Big three dragons</translation>
        </message>
        <message>
            <source>All green</source>
            <translation>All green</translation>
        </message>
        <message>
            <source>Nine gates</source>
            <translation>Nine gates</translation>
        </message>
        <message>
            <source>Four kongs</source>
            <translation>Four kongs</translation>
        </message>
        <message>
            <source>Seven shifted pairs</source>
            <translation>Seven shifted pairs</translation>
        </message>
        <message>
            <source>Thirteen orphans</source>
            <translation>Thirteen orphans</translation>
        </message>
        <message>
            <source>Blessing of heaven</source>
            <translation>Blessing of heaven</translation>
        </message>
        <message>
            <source>Blessing of earth</source>
            <translation>Blessing of earth</translation>
        </message>
        <message>
            <source>Blessing of man</source>
            <translation>Blessing of man</translation>
        </message>
        <message>
            <source>Pong of dragons</source>
            <translation>Pong of dragons</translation>
        </message>
        <message>
            <source>Kong of dragons</source>
            <translation>Kong of dragons</translation>
        </message>
        <message>
            <source>Pong in own wind</source>
            <translation>Pong in own wind</translation>
        </message>
        <message>
            <source>Kong in own wind</source>
            <translation>Kong in own wind</translation>
        </message>
        <message>
            <source>Pong in prevaling wind</source>
            <translation>Pong in prevaling wind</translation>
        </message>
        <message>
            <source>Kong in prevaling wind</source>
            <translation>Kong in prevaling wind</translation>
        </message>
        <message>
            <source>Three lesser scholars</source>
            <translation>Three lesser scholars</translation>
        </message>
        <message>
            <source>Three great scholars</source>
            <translation>Three great scholars</translation>
        </message>
        <message>
            <source>Four little joys</source>
            <translation>Four little joys</translation>
        </message>
        <message>
            <source>Four large blessings</source>
            <translation>Four large blessings</translation>
        </message>
        <message>
            <source>Bouqet of flowers</source>
            <translation>Bouqet of flowers</translation>
        </message>
        <message>
            <source>Bouqet of seasons</source>
            <translation>Bouqet of seasons</translation>
        </message>
        <message>
            <source>Bouqet of flowers and seasons</source>
            <translation>Bouqet of flowers and seasons</translation>
        </message>
        <message>
            <source>Pair of bonus tiles</source>
            <translation>Pair of bonus tiles</translation>
        </message>
        <message>
            <source>Three concealed pongs</source>
            <translation>Three concealed pongs</translation>
        </message>
        <message>
            <source>Bottom of the sea</source>
            <translation>Bottom of the sea</translation>
        </message>
        <message>
            <source>Winning on the roof</source>
            <translation>Winning on the roof</translation>
        </message>
        <message>
            <source>Bottom of the river</source>
            <translation>Bottom of the river</translation>
        </message>
        <message>
            <source>Opening a flower</source>
            <translation>Opening a flower</translation>
        </message>
        <message>
            <source>All chows</source>
            <translation>All chows</translation>
        </message>
        <message>
            <source>No chows</source>
            <translation>No chows</translation>
        </message>
        <message>
            <source>One suit only</source>
            <translation>One suit only</translation>
        </message>
        <message>
            <source>Major tiles any pair</source>
            <translation>Major tiles any pair</translation>
        </message>
        <message>
            <source>Major tiles only</source>
            <translation>Major tiles only</translation>
        </message>
        <message>
            <source>Clear suit</source>
            <translation>Clear suit</translation>
        </message>
        <message>
            <source>Robbing the kong</source>
            <translation>Robbing the kong</translation>
        </message>
        <message>
            <source>Closed ron</source>
            <translation>Closed ron</translation>
        </message>
        <message>
            <source>Pinfu</source>
            <translation>Pinfu</translation>
        </message>
        <message>
            <source>After kong</source>
            <translation>After kong</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>Riichi</translation>
        </message>
        <message>
            <source>Ippatsu</source>
            <translation>Ippatsu</translation>
        </message>
        <message>
            <source>Terminals in all sets</source>
            <translation>Terminals in all sets</translation>
        </message>
        <message>
            <source>Twice pure double chows</source>
            <translation>Twice pure double chows</translation>
        </message>
        <message>
            <source>Yakuman</source>
            <translation>Yakuman</translation>
        </message>
        <message>
            <source>Daburu riichi</source>
            <translation>Daburu riichi</translation>
        </message>
        <message>
            <source>Dora</source>
            <translation>Dora</translation>
        </message>
        <message>
            <source>Ura dora</source>
            <translation>Ura dora</translation>
        </message>
        <message>
            <source>Open pinfu</source>
            <translation>Open pinfu</translation>
        </message>
        <message>
            <source>Pong in north wind</source>
            <translation>Pong in north wind</translation>
        </message>
        <message>
            <source>No bonus tiles</source>
            <translation>No bonus tiles</translation>
        </message>
        <message>
            <source>All flowers</source>
            <translation>All flowers</translation>
        </message>
        <message>
            <source>All seasons</source>
            <translation>All seasons</translation>
        </message>
        <message>
            <source>Flower hand</source>
            <translation>Flower hand</translation>
        </message>
        <message>
            <source>Season tile</source>
            <translation>Season tile</translation>
        </message>
        <message>
            <source>Flower tile</source>
            <translation>Flower tile</translation>
        </message>
        <message>
            <source>Repeat counter</source>
            <translation>Repeat counter</translation>
        </message>
        <message>
            <source>Riichi bet</source>
            <translation>Riichi bet</translation>
        </message>
        <message>
            <source>UNKNOWN SCORE NAME</source>
            <translation>UNKNOWN SCORE NAME</translation>
        </message>
        <message>
            <source>UNKNOWN DOUBLE NAME</source>
            <translation>UNKNOWN DOUBLE NAME</translation>
        </message>
        <message>
            <source>UNKNOWN LIMIT NAME</source>
            <translation>UNKNOWN LIMIT NAME</translation>
        </message>
        <message>
            <source>UNKNOWN BONUS NAME</source>
            <translation>UNKNOWN BONUS NAME</translation>
        </message>
    </context>
    <context>
        <name>SeatedWindow</name>
        <message numerus="yes">
            <source>You will automatically be unseated from this table in %Ln second(s)</source>
            <translation>
                <numerusform>You will automatically be unseated from this table in %Ln second</numerusform>
                <numerusform>You will automatically be unseated from this table in %Ln seconds</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>SeatedWindowWidget</name>
        <message>
            <source>You have been seated</source>
            <translation>You have been seated</translation>
        </message>
        <message>
            <source>Rules:</source>
            <translation>Rules:</translation>
        </message>
        <message>
            <source>Bet:</source>
            <translation>Bet:</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>Max win:</translation>
        </message>
        <message>
            <source>Place bonus:</source>
            <translation>Place bonus:</translation>
        </message>
        <message>
            <source>Feeding penalty:</source>
            <translation>Feeding penalty:</translation>
        </message>
        <message>
            <source>Number of players:</source>
            <translation>Number of players:</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>Speed:</translation>
        </message>
        <message>
            <source>If you discard the winning tile, you will pay the feeding penalty.</source>
            <translation>If you discard the winning tile, you will pay the feeding penalty.</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Play</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>Leave Table</translation>
        </message>
    </context>
    <context>
        <name>ServerInfo</name>
        <message>
            <source>Server is down for maintenance</source>
            <translation>Server is down for maintenance</translation>
        </message>
        <message>
            <source>Server is down for unknown reasons</source>
            <translation>Server is down for unknown reasons</translation>
        </message>
    </context>
    <context>
        <name>SetScreennameDialog</name>
        <message>
            <source>Set screen name</source>
            <translation>Set screen name</translation>
        </message>
        <message>
            <source>Please enter new screen name.</source>
            <translation>Please enter new screen name.</translation>
        </message>
        <message>
            <source>This name will be shown to other players. Please be careful when choosing your screen name as we do not allow changes for security reasons.</source>
            <translation>This name will be shown to other players. Please be careful when choosing your screen name as we do not allow changes for security reasons.</translation>
        </message>
        <message>
            <source>Set</source>
            <translation>Set</translation>
        </message>
    </context>
    <context>
        <name>SideBar</name>
        <message>
            <source>Leave Table</source>
            <translation>Leave Table</translation>
        </message>
        <message>
            <source>Chat</source>
            <translation>Chat</translation>
        </message>
        <message>
            <source>Hand Id: %1</source>
            <translation>Hand Id: %1</translation>
        </message>
        <message>
            <source>Round %L1 of %L2</source>
            <translation>Round %L1 of %L2</translation>
        </message>
        <message>
            <source>1st player is East</source>
            <translation>1st player is East</translation>
        </message>
        <message>
            <source>2nd player is East</source>
            <translation>2nd player is East</translation>
        </message>
        <message>
            <source>3rd player is East</source>
            <translation>3rd player is East</translation>
        </message>
        <message>
            <source>4th player is East</source>
            <translation>4th player is East</translation>
        </message>
        <message>
            <source>Wind round %L1 of %L2</source>
            <translation>Wind round %L1 of %L2</translation>
        </message>
        <message>
            <source>No round playing</source>
            <translation>No round playing</translation>
        </message>
        <message>
            <source>now</source>
            <translation>now</translation>
        </message>
        <message>
            <source>Round ends in %1</source>
            <translation>Round ends in %1</translation>
        </message>
        <message>
            <source>x%1</source>
            <translation>x%1</translation>
        </message>
    </context>
    <context>
        <name>Startup</name>
        <message>
            <source>Initializing...</source>
            <translation>Initializing...</translation>
        </message>
        <message>
            <source>Downtime</source>
            <translation>Downtime</translation>
        </message>
        <message>
            <source>Checking for updates...</source>
            <translation>Checking for updates...</translation>
        </message>
        <message>
            <source>Starting...</source>
            <translation>Starting...</translation>
        </message>
    </context>
    <context>
        <name>TableCapacity</name>
        <message>
            <source>%L2 of %L3 players seated</source>
            <translation>%L2 of %L3 players seated</translation>
        </message>
    </context>
    <context>
        <name>TableInfo</name>
        <message>
            <source>Single hand</source>
            <translation>Single hand</translation>
        </message>
        <message>
            <source>Tournament</source>
            <translation>Tournament</translation>
        </message>
        <message>
            <source>Full game</source>
            <translation>Full game</translation>
        </message>
        <message>
            <source>East only</source>
            <translation>East only</translation>
        </message>
        <message>
            <source> single hand</source>
            <translation> single hand</translation>
        </message>
        <message>
            <source> tournament</source>
            <translation> tournament</translation>
        </message>
        <message>
            <source> full game</source>
            <translation> full game</translation>
        </message>
        <message>
            <source> east only</source>
            <translation> east only</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>Classic</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>MCR</translation>
        </message>
        <message>
            <source>EMA Riichi</source>
            <translation>EMA Riichi</translation>
        </message>
        <message>
            <source>Japanese Riichi</source>
            <translation>Japanese Riichi</translation>
        </message>
        <message>
            <source>Kansai Riichi</source>
            <translation>Kansai Riichi</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>Hong Kong</translation>
        </message>
        <message>
            <source>&lt;undefined&gt;</source>
            <translation>&lt;undefined&gt;</translation>
        </message>
        <message numerus="yes">
            <source>%Ln second(s)</source>
            <translation>
                <numerusform>%Ln second</numerusform>
                <numerusform>%Ln seconds</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1-%n fan(s)</source>
            <translation>
                <numerusform>%1-%n fan</numerusform>
                <numerusform>%1-%n fans</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 (%2)</source>
            <translation>%1 (%2)</translation>
        </message>
        <message>
            <source>%1/Chinese Official/International</source>
            <translation>%1/Chinese Official/International</translation>
        </message>
    </context>
    <context>
        <name>TableInvitationDialog</name>
        <message>
            <source>Table invitation</source>
            <translation>Table invitation</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>Watch</translation>
        </message>
        <message>
            <source>No</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Hi %1</source>
            <translation>Hi %1</translation>
        </message>
        <message>
            <source>Would you like to play a free %L1-player %2 %3 game?</source>
            <translation>Would you like to play a free %L1-player %2 %3 game?</translation>
        </message>
        <message>
            <source>Would you like to play a %1 %L2-player %3 %4 game?</source>
            <translation>Would you like to play a %1 %L2-player %3 %4 game?</translation>
        </message>
    </context>
    <context>
        <name>TableInviteDialog</name>
        <message>
            <source>Invite players</source>
            <translation>Invite players</translation>
        </message>
        <message>
            <source>Invite</source>
            <translation>Invite</translation>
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
Bet: %5</translation>
        </message>
        <message>
            <source>Max win: %1</source>
            <translation>Max win: %1</translation>
        </message>
        <message>
            <source>Place bonus: %1</source>
            <translation>Place bonus: %1</translation>
        </message>
        <message>
            <source>Feeding penalty: %1</source>
            <translation>Feeding penalty: %1</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>Table</translation>
        </message>
        <message>
            <source>Rules</source>
            <translation>Rules</translation>
        </message>
        <message>
            <source>Game Type</source>
            <translation>Game Type</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>Players</translation>
        </message>
        <message>
            <source>Bet</source>
            <translation>Bet</translation>
        </message>
        <message>
            <source>Max win</source>
            <translation>Max win</translation>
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
            <translation>Please, choose a table in the list to your left!</translation>
        </message>
        <message>
            <source>Max win:</source>
            <translation>Max win:</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>Join</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>Watch</translation>
        </message>
        <message>
            <source>Reserved:</source>
            <translation>Reserved:</translation>
        </message>
        <message>
            <source>Game duration:</source>
            <translation>Game duration:</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>Speed:</translation>
        </message>
        <message>
            <source>Payout:</source>
            <translation>Payout:</translation>
        </message>
        <message>
            <source>Feeding penalty:</source>
            <translation>Feeding penalty:</translation>
        </message>
        <message>
            <source>Winner takes it all.</source>
            <translation>Winner takes it all.</translation>
        </message>
        <message>
            <source>The pot is divided among players based on final score.</source>
            <translation>The pot is divided among players based on final score.</translation>
        </message>
        <message>
            <source>Payout/Place Bonus:</source>
            <translation>Payout/Place Bonus:</translation>
        </message>
        <message>
            <source>The pot is divided among players based on final score. Players are ranked by score to get or pay place bonus. See table on the right.</source>
            <translation>The pot is divided among players based on final score. Players are ranked by score to get or pay place bonus. See table on the right.</translation>
        </message>
        <message>
            <source>1st</source>
            <translation>1st</translation>
        </message>
        <message>
            <source>2nd</source>
            <translation>2nd</translation>
        </message>
        <message>
            <source>3rd</source>
            <translation>3rd</translation>
        </message>
        <message>
            <source>4th</source>
            <translation>4th</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>Table</translation>
        </message>
        <message numerus="yes">
            <source>%1 (Max loss, at -%n point(s) or lower)</source>
            <translation>
                <numerusform>%1 (Max loss, at -%n point or lower)</numerusform>
                <numerusform>%1 (Max loss, at -%n points or lower)</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 (Max loss, at %n point(s) or lower)</source>
            <translation>
                <numerusform>%1 (Max loss, at %n point or lower)</numerusform>
                <numerusform>%1 (Max loss, at %n points or lower)</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 (Max loss)</source>
            <translation>%1 (Max loss)</translation>
        </message>
        <message>
            <source>(%1 to the pot, %2 reserved for feeding penalty.)</source>
            <translation>(%1 to the pot, %2 reserved for feeding penalty.)</translation>
        </message>
        <message>
            <source>(%1 to the pot)</source>
            <translation>(%1 to the pot)</translation>
        </message>
        <message>
            <source>(%1 to the pot.)</source>
            <translation>(%1 to the pot.)</translation>
        </message>
        <message>
            <source>(%1 to the pot, %2 reserved for place bonus.)</source>
            <translation>(%1 to the pot, %2 reserved for place bonus.)</translation>
        </message>
        <message>
            <source>%1-%2 min</source>
            <translation>%1-%2 min</translation>
        </message>
        <message>
            <source>Winner takes it all. Player discarding winning tile pays feeding penalty.</source>
            <translation>Winner takes it all. Player discarding winning tile pays feeding penalty.</translation>
        </message>
        <message>
            <source>Paying chart (points):</source>
            <translation>Paying chart (points):</translation>
        </message>
        <message>
            <source>Paying chart:</source>
            <translation>Paying chart:</translation>
        </message>
        <message>
            <source>Fans</source>
            <translation>Fans</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Discard</translation>
        </message>
        <message>
            <source>Self-draw</source>
            <translation>Self-draw</translation>
        </message>
    </context>
    <context>
        <name>TablePreviewPlayersWidget</name>
        <message>
            <source>(empty)</source>
            <translation>(empty)</translation>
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
            <translation>(Practice)</translation>
        </message>
    </context>
    <context>
        <name>TableSelector</name>
        <message>
            <source>Lobby</source>
            <translation>Lobby</translation>
        </message>
    </context>
    <context>
        <name>TableValue</name>
        <message>
            <source>bet: %1</source>
            <translation>bet: %1</translation>
        </message>
        <message>
            <source>max win: %1</source>
            <translation>max win: %1</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>1st %1</source>
            <translation>1st %1</translation>
        </message>
        <message>
            <source>2nd %1</source>
            <translation>2nd %1</translation>
        </message>
        <message>
            <source>3rd %1</source>
            <translation>3rd %1</translation>
        </message>
        <message>
            <source>4th %1</source>
            <translation>4th %1</translation>
        </message>
        <message>
            <source>%1 (%2 reserved)</source>
            <translation>%1 (%2 reserved)</translation>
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
            <translation>Bamboo</translation>
        </message>
        <message>
            <source>Green 1</source>
            <translation>Green 1</translation>
        </message>
        <message>
            <source>Red</source>
            <translation>Red</translation>
        </message>
        <message>
            <source>Green 2</source>
            <translation>Green 2</translation>
        </message>
        <message>
            <source>Dark wood</source>
            <translation>Dark wood</translation>
        </message>
        <message>
            <source>Numbered</source>
            <translation>Numbered</translation>
        </message>
        <message>
            <source>Mixed numbered</source>
            <translation>Mixed numbered</translation>
        </message>
        <message>
            <source>Without numbers</source>
            <translation>Without numbers</translation>
        </message>
        <message>
            <source>Rustic numbered</source>
            <translation>Rustic numbered</translation>
        </message>
        <message>
            <source>Simple tiles</source>
            <translation>Simple tiles</translation>
        </message>
    </context>
    <context>
        <name>TournamentDetailDialog</name>
        <message>
            <source>Tournament is removed</source>
            <translation>Tournament is removed</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>Round information</source>
            <translation>Round information</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>Find:</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>Register</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>Unregister</translation>
        </message>
        <message>
            <source>Watch</source>
            <translation>Watch</translation>
        </message>
        <message>
            <source>Status: %1</source>
            <translation>Status: %1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>Buy-in: %1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>Pot: %1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>Rules: %1</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>Duration: %1</translation>
        </message>
        <message>
            <source>Registered players: %1</source>
            <translation>Registered players: %1</translation>
        </message>
        <message>
            <source>Registration closes: %1</source>
            <translation>Registration closes: %1</translation>
        </message>
        <message>
            <source>Minimum players: %1</source>
            <translation>Minimum players: %1</translation>
        </message>
        <message>
            <source>Maximum players: %1</source>
            <translation>Maximum players: %1</translation>
        </message>
        <message>
            <source>Pauses: %1</source>
            <translation>Pauses: %1</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>Players</translation>
        </message>
        <message>
            <source>Standings</source>
            <translation>Standings</translation>
        </message>
        <message>
            <source>Payout structure</source>
            <translation>Payout structure</translation>
        </message>
        <message>
            <source>Tables</source>
            <translation>Tables</translation>
        </message>
        <message>
            <source>Starts in: %1</source>
            <translation>Starts in: %1</translation>
        </message>
        <message>
            <source>Round %1</source>
            <translation>Round %1</translation>
        </message>
        <message>
            <source>Next break in: %1</source>
            <translation>Next break in: %1</translation>
        </message>
        <message>
            <source>Ends in: %1</source>
            <translation>Ends in: %1</translation>
        </message>
        <message>
            <source>Next round in: %1</source>
            <translation>Next round in: %1</translation>
        </message>
    </context>
    <context>
        <name>TournamentInfo</name>
        <message>
            <source>Open</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>Closed</source>
            <translation>Closed</translation>
        </message>
        <message>
            <source>Seating</source>
            <translation>Seating</translation>
        </message>
        <message>
            <source>Playing</source>
            <translation>Playing</translation>
        </message>
        <message>
            <source>Paused</source>
            <translation>Paused</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Done</translation>
        </message>
        <message>
            <source>Cancelled</source>
            <translation>Cancelled</translation>
        </message>
        <message>
            <source>Aborted</source>
            <translation>Aborted</translation>
        </message>
        <message>
            <source>&lt;undefined&gt;</source>
            <translation>&lt;undefined&gt;</translation>
        </message>
        <message>
            <source>%1/%2</source>
            <comment>%1 is number of registered players, %2 is max number of players in tournament</comment>
            <translation>%1/%2</translation>
        </message>
        <message>
            <source>%1x%2</source>
            <comment>i.e. 4x20 minutes, %1='4'', %2='20 minutes'</comment>
            <translation>%1x%2</translation>
        </message>
    </context>
    <context>
        <name>TournamentPreview</name>
        <message>
            <source>Please, choose a tournament in the list to your left!</source>
            <translation>Please, choose a tournament in the list to your left!</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>Register</translation>
        </message>
        <message>
            <source>Unregister</source>
            <translation>Unregister</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>Tournament</source>
            <translation>Tournament</translation>
        </message>
        <message>
            <source>%1</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>Status: %1</source>
            <translation>Status: %1</translation>
        </message>
        <message>
            <source>Buy-in: %1</source>
            <translation>Buy-in: %1</translation>
        </message>
        <message>
            <source>Pot: %1</source>
            <translation>Pot: %1</translation>
        </message>
        <message>
            <source>Rules: %1</source>
            <translation>Rules: %1</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>Duration: %1</translation>
        </message>
        <message>
            <source>Pauses: %1</source>
            <translation>Pauses: %1</translation>
        </message>
        <message>
            <source>Registered Players: %1</source>
            <translation>Registered Players: %1</translation>
        </message>
        <message>
            <source>Starts in: %1</source>
            <translation>Starts in: %1</translation>
        </message>
    </context>
    <context>
        <name>TournamentPrizeStructureModel</name>
        <message>
            <source>#%1 - #%2</source>
            <translation>#%1 - #%2</translation>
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
            <translation>Failed</translation>
        </message>
        <message>
            <source>Denied</source>
            <translation>Denied</translation>
        </message>
        <message>
            <source>Insufficient Funds</source>
            <translation>Insufficient Funds</translation>
        </message>
        <message>
            <source>Tournament is full</source>
            <translation>Tournament is full</translation>
        </message>
        <message>
            <source>Access Denied</source>
            <translation>Access Denied</translation>
        </message>
        <message>
            <source>Already Registered</source>
            <translation>Already Registered</translation>
        </message>
        <message>
            <source>Tournament is running</source>
            <translation>Tournament is running</translation>
        </message>
        <message>
            <source>Register for tournament</source>
            <translation>Register for tournament</translation>
        </message>
        <message>
            <source>You don't have enough money on your account to join the tournament.
Do you want to make a deposit now?</source>
            <translation>You don't have enough money on your account to join the tournament.
Do you want to make a deposit now?</translation>
        </message>
        <message>
            <source>Tournament '%1' is full</source>
            <translation>Tournament '%1' is full</translation>
        </message>
        <message>
            <source>Tournament '%1' has already started</source>
            <translation>Tournament '%1' has already started</translation>
        </message>
        <message>
            <source>Registration for '%1' failed</source>
            <translation>Registration for '%1' failed</translation>
        </message>
        <message>
            <source>Unregister from tournament</source>
            <translation>Unregister from tournament</translation>
        </message>
        <message>
            <source>Unregister from tournament failed!
%1</source>
            <translation>Unregister from tournament failed!
%1</translation>
        </message>
        <message>
            <source>You have to make at least one real money deposit before playing '%1'.
Do you want to make a deposit now?</source>
            <translation>You have to make at least one real money deposit before playing '%1'.
Do you want to make a deposit now?</translation>
        </message>
        <message>
            <source>To play '%1' you have to</source>
            <translation>To play '%1' you have to</translation>
        </message>
        <message>
            <source>deposit money</source>
            <translation>deposit money</translation>
        </message>
    </context>
    <context>
        <name>TournamentsLobbyModel</name>
        <message>
            <source>Start</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Rules</source>
            <translation>Rules</translation>
        </message>
        <message>
            <source>Players</source>
            <translation>Players</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>Buy-in</translation>
        </message>
        <message>
            <source>Pot</source>
            <translation>Pot</translation>
        </message>
    </context>
    <context>
        <name>TournamentsLobbyView</name>
        <message>
            <source>Rules</source>
            <translation>Rules</translation>
        </message>
        <message>
            <source>Riichi</source>
            <translation>Riichi</translation>
        </message>
        <message>
            <source>Hong Kong</source>
            <translation>Hong Kong</translation>
        </message>
        <message>
            <source>MCR</source>
            <translation>MCR</translation>
        </message>
        <message>
            <source>Classic</source>
            <translation>Classic</translation>
        </message>
        <message>
            <source>Buy-in</source>
            <translation>Buy-in</translation>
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
            <translation>Practice</translation>
        </message>
        <message>
            <source>View all available tournaments</source>
            <translation>View all available tournaments</translation>
        </message>
        <message>
            <source>Find:</source>
            <translation>Find:</translation>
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
    <context>
        <name>WaitingForPlayersWidget</name>
        <message>
            <source>Waiting for players</source>
            <translation>Waiting for players</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>Leave Table</translation>
        </message>
        <message>
            <source>Invite players</source>
            <translation>Invite players</translation>
        </message>
    </context>
    <context>
        <name>WaitingForPlayersWindow</name>
        <message numerus="yes">
            <source>Waiting for %n player(s) to join table.</source>
            <translation>
                <numerusform>Waiting for %n player to join table.</numerusform>
                <numerusform>Waiting for %n players to join table.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>WashoutWidget</name>
        <message>
            <source>Next hand starts in:</source>
            <translation>Next hand starts in:</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>Ready</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>Leave Table</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
    </context>
    <context>
        <name>WashoutWindow</name>
        <message>
            <source>Nine honors or terminals.</source>
            <translation>Nine honors or terminals.</translation>
        </message>
        <message>
            <source>Four kongs.</source>
            <translation>Four kongs.</translation>
        </message>
        <message>
            <source>Same wind discard.</source>
            <translation>Same wind discard.</translation>
        </message>
        <message>
            <source>No-one declared win after all player declared riichi.</source>
            <translation>No-one declared win after all player declared riichi.</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>Ready</translation>
        </message>
        <message>
            <source>Next hand</source>
            <translation>Next hand</translation>
        </message>
        <message>
            <source>Play (%1)</source>
            <translation>Play (%1)</translation>
        </message>
    </context>
    <context>
        <name>WatchingWindowWidget</name>
        <message>
            <source>Watching</source>
            <translation>Watching</translation>
        </message>
        <message>
            <source>You've been unseated from this table.</source>
            <translation>You've been unseated from this table.</translation>
        </message>
        <message>
            <source>If you want to watch the game, just wait until it starts.</source>
            <translation>If you want to watch the game, just wait until it starts.</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>Join</translation>
        </message>
        <message>
            <source>Leave Table</source>
            <translation>Leave Table</translation>
        </message>
    </context>
</TS>
