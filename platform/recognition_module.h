// The C interface of the recognition module (built from recognition_module.cpp), which
// text_recognition.cpp loads with dlopen on first use.
#pragma once

extern "C" {

// Loads the engine with its Chinese data; null when the data is missing.
void* zhidu_recognition_open();
void zhidu_recognition_close(void* engine);
// The text of a grey picture (one byte per pixel, rows without padding) as UTF-8, to be freed
// with zhidu_recognition_free; null when nothing could be read.
char* zhidu_recognition_read(void* engine, const unsigned char* pixels, int width, int height);
void zhidu_recognition_free(char* text);
// A picture file (PNG, JPEG, ...) as grey pixels, to be freed with free(); null when it cannot be
// read or has more than `maxPixels` pixels.
unsigned char* zhidu_recognition_read_picture(const char* path, int* width, int* height, long long maxPixels);
}
