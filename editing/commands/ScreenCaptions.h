#pragma once

#include <QString>

class TecCommandItem;

// The caption a menu shows for a command item. The built-in command table keeps the
// captions the key-mapping editor lists and finds commands by; a menu on the Polish screen
// shows a Polish one in place of such a built-in caption, and a caption a key map sets
// itself as it is.
QString ScreenCaption(const TecCommandItem& item);
