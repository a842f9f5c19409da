// The results logs of one game and player: "<key>.log" for ordinary results and "<key>.climb" for
// climb mode, in the player's folder, a header line and then one line per result.
#pragma once

#include "framework/clResult.h"

#include <string>
#include <vector>

constexpr const char* kResultsLogHeader = "#VOZK V1";

// File name of a log. The key may be a layout title: it goes through the safe-name gate.
std::string ResultsLogName(const char* key, bool climb);

// Where the player's log of that key lives; empty when the path does not fit.
std::string ResultsLogPath(const char* key, const char* player, bool climb);

enum class clLogWrite {
    kWritten,
    kRefusedLink, // a link (dangling or not) stands at the log's place: it is never followed
    kRefusedNotAFile, // a FIFO, a folder, a socket or a device stands there: never written into
    kFailed, // the line could not be written (a full disk, a folder that takes no files)
};

// Appends one line, creating the file with its header first. A line not written leaves the log
// as it was, and one it would have created is gone.
clLogWrite AppendResultToLog(const char* key, const char* player, bool climb, const clResult& result);

enum class clLogRead {
    kMissing, // no file (or one that cannot be opened): no results
    kNotAFile, // a FIFO, a folder, a socket or a device (or a link to one) stands there: no
               // results, and it is left as it is
    kRead, // the results that parsed; damaged lines were skipped
    kReset, // ".log": a wrong header, the file was removed. ".climb": the sequence broke, the file
            // and the climb autosave were removed; results holds the lines before the break
};

// Every line of the ".log" that parses is a result; other lines are skipped, never a reason to
// remove the log.
clLogRead ReadResultsLog(const char* key, const char* player, std::vector<clResult>* results);
// The k-th line of the ".climb" must be deal k; results carry the climb mark.
clLogRead ReadClimbLog(const char* key, const char* player, std::vector<clResult>* results);
