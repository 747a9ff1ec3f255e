// The limits of the query's buffers and the start command line, kept free of
// Win32 and JNI so that they can be built and checked on any machine.
#pragma once

#include <cstddef>
#include <cstdint>

// Each array is copied into a zero-filled buffer of this size, so that at
// least one zero byte follows its bytes.
constexpr std::size_t kTextBufferCapacity = 300;

// The start command line and its zero byte.
constexpr std::size_t kCommandBufferCapacity = 500;

// Whether an array of this element count fits a text buffer with its zero byte.
bool fitsTextBuffer(std::int32_t length);

// Whether the start line wraps this program path (length bytes) in double
// quotes: it holds a blank or a tab and no double quote of the caller's own.
bool quotesProgramPath(const char* program, std::size_t length);

// Writes "<program> <word>" into command (capacity bytes), each text read up
// to its first zero byte or its buffer's end (textCapacity bytes), with the
// program in double quotes when quotesProgramPath says so. Returns false,
// writing nothing, when the line, quotes included, and its zero byte do not fit.
bool formatStartCommand(char* command, std::size_t capacity, const char* program,
                        const char* word, std::size_t textCapacity);
