// The platform sound calls the sound service makes, gathered so that a test
// can watch them; they are the platform's own unless a test replaced them.
#pragma once

struct SoundCalls {
    int (*load)(const char* path, int buffers);
    int (*play)(int handle, int type, int restart);
    int (*stop)(int handle);
    int (*playing)(int handle);
    int (*loop_start)(int handle, int ms);
    int (*volume)(int handle, int volume);
    int (*remove)(int handle);
};

extern SoundCalls sound_calls;
extern const SoundCalls PLATFORM_SOUND_CALLS;
