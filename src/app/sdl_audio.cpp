/*
 * Plays short effects on SDL_mixer's channels and one looping track on its music stream. The
 * constructor opens the device, and when that fails for good `open_` stays false and the play
 * calls return at once. Effects are loaded on first use and kept until destruction, while music is
 * loaded at each change of track and the previous one freed.
 */
#include "app/sdl_audio.h"

#include "platform/log.h"

#include <SDL.h>

#include <algorithm>

namespace grumb {

namespace {
// Maps 0..1 to the mixer's 0..128, cutting off the fraction: 0.5 gives 64, 0.3 gives 38. Values
// outside the range are clamped first.
int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}
} // namespace

SdlAudio::SdlAudio(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.info(std::string("no audio device (") + SDL_GetError() + "); using the silent audio driver");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL reads this hint when the audio subsystem starts, so the subsystem is shut down above
        // and started again below.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log_.info("sound is off for this run");
            return;
        }
    }
    Mix_AllocateChannels(16);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback stops before the clips are freed, and they are freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

// The map owns the clip. A failed load is stored as null too, so a missing file is looked for and
// warned about only once.
Mix_Chunk* SdlAudio::chunk(std::string_view clip) {
    if (const auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    const std::string path = (folder_ / (std::string(clip) + ".wav")).string();
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) log_.warning("missing sound \"" + std::string(clip) + "\"");
    chunks_.emplace(std::string(clip), c);
    return c;
}

void SdlAudio::playEffect(std::string_view clip, float volume) {
    if (!open_) return;
    if (Mix_Chunk* c = chunk(clip)) {
        // -1 takes a free channel; with all 16 busy the result is negative and the effect is
        // dropped. A channel keeps its volume from earlier effects, so it is set anew each time.
        const int channel = Mix_PlayChannel(-1, c, 0);
        if (channel >= 0) Mix_Volume(channel, mixVolume(volume * effectsVolume_));
    }
}

void SdlAudio::playMusic(std::string_view clip, float volume) {
    if (!open_) return;
    // Asking for the current track again lets it play on without a restart. An empty name stops
    // the music.
    if (clip == musicName_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicName_.assign(clip);
    if (clip.empty()) return;
    const std::string path = (folder_ / (std::string(clip) + ".wav")).string();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        log_.warning("missing music \"" + std::string(clip) + "\"");
        return;
    }
    // The settings' music volume (setMusicVolume) applies to every track.
    Mix_VolumeMusic(mixVolume(volume * musicVolume_));
    Mix_PlayMusic(music_, -1);
}

// Applies to effects started from now on; those already sounding keep their volume.
void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudio::setMusicVolume(float volume) {
    if (volume == musicVolume_) return;
    musicVolume_ = volume;
    if (open_) Mix_VolumeMusic(mixVolume(volume));
}

} // namespace grumb
