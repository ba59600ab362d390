// The C interface of the recognition module (built from recognition_module.cpp), which
// text_recognition.cpp loads on first use.
#pragma once

#include <cstddef>

extern "C" {

// Loads the engine with its Chinese data; null when the data is missing.
void* zhidu_recognition_open();
void zhidu_recognition_close(void* engine);
// Reads the text of a grey picture (one byte per pixel, rows without padding), giving up once
// `deadlineMs` milliseconds have passed. Returns 0 with `*text` set to the text as UTF-8 and
// `*symbols` to its symbols (each to be freed with zhidu_recognition_free; null when nothing could
// be read), or 1 when it gave up. The symbols are those of the text in its order, one a line:
// "left top right bottom confidence\tutf8\n", the box in the picture's pixels (right and bottom
// outside it), the confidence from 0 to 100.
int zhidu_recognition_read_within(void* engine, const unsigned char* pixels, int width, int height,
                                  int deadlineMs, char** text, char** symbols);
void zhidu_recognition_free(char* text);
// Decodes the bytes of a picture file (PNG, JPEG, ...) into grey pixels, to be freed with free().
// Returns 0 with `*pixels`, `*width` and `*height` set; 1 when the bytes are no picture it can
// read; 2, with the size set, when the picture has more than `maxPixels` pixels.
int zhidu_recognition_decode_picture(const unsigned char* bytes, std::size_t size, long long maxPixels,
                                     unsigned char** pixels, int* width, int* height);
}
