#pragma once

class QWebEngineProfile;

// The one web profile of every embedded page and browser window: cookies set in one are sent
// by all the others, and are kept in memory only, until the process ends. Made on first use
// as a child of the application object, so it outlives every page; the local schemes are
// served through it.
QWebEngineProfile* sharedWebProfile();
