#pragma once

namespace grumb {

class ProfileStore;
class Random;
class Input;
struct SystemInfo;
class Log;
class Timers;
class Audio;
class HttpClient;
class AdService;
struct Settings;

// The services a controller may use, handed to it when the scene is built.
struct Services {
    ProfileStore& store;
    Random& random;
    Input& input;
    SystemInfo& system;
    Log& log;
    Timers& timers;
    Audio& audio;
    HttpClient& http;
    AdService& ads;
    const Settings& settings;
};

} // namespace grumb
