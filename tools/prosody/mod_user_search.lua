-- User search for the mahjong client's friends list: a component answering
-- jabber:iq:search with a data form (one text-single field "search") and results with
-- the columns "jid" and "Name", matched case-insensitively against a table of screen
-- names from the configuration:
--   Component "search.localhost" "user_search"
--     user_search_domain = "localhost"
--     user_search_names = { ["12"] = "Alice"; ["13"] = "Bob" }

local st = require "util.stanza";
local dataforms_new = require "util.dataforms".new;

local names = module:get_option("user_search_names", {});
local domain = module:get_option_string("user_search_domain", "localhost");

local search_form = dataforms_new {
	title = "User search";
	instructions = "Enter a part of a screen name.";
	{ name = "FORM_TYPE", type = "hidden", value = "jabber:iq:search" };
	{ name = "search", type = "text-single", label = "Search" };
};

module:add_identity("directory", "user", "User search");
module:add_feature("jabber:iq:search");

module:hook("iq-get/host/jabber:iq:search:query", function (event)
	local origin, stanza = event.origin, event.stanza;
	origin.send(st.reply(stanza):query("jabber:iq:search"):add_child(search_form:form()));
	return true;
end);

module:hook("iq-set/host/jabber:iq:search:query", function (event)
	local origin, stanza = event.origin, event.stanza;
	local form = stanza.tags[1]:get_child("x", "jabber:x:data");
	if not form then
		origin.send(st.error_reply(stanza, "modify", "bad-request", "A data form is expected"));
		return true;
	end
	local fields = search_form:data(form);
	local wanted = (fields.search or ""):lower();

	local reply = st.reply(stanza):query("jabber:iq:search")
		:tag("x", { xmlns = "jabber:x:data", type = "result" })
			:tag("field", { var = "FORM_TYPE", type = "hidden" }):text_tag("value", "jabber:iq:search"):up()
			:tag("reported")
				:tag("field", { var = "jid", label = "JID", type = "jid-single" }):up()
				:tag("field", { var = "Name", label = "Name", type = "text-single" }):up()
			:up();

	-- A stable order: by user name.
	local users = {};
	for user in pairs(names) do users[#users + 1] = user; end
	table.sort(users);
	for _, user in ipairs(users) do
		local name = tostring(names[user]);
		if wanted ~= "" and name:lower():find(wanted, 1, true) then
			reply:tag("item")
				:tag("field", { var = "jid" }):text_tag("value", user .. "@" .. domain):up()
				:tag("field", { var = "Name" }):text_tag("value", name):up()
			:up();
		end
	end
	origin.send(reply);
	return true;
end);
