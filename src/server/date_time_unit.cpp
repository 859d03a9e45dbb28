// grumb_server_lib does not link the game library, yet the server tells time with the game's own
// date-time unit; it is compiled into the server library from the same source.
#include "platform/date_time.cpp"
