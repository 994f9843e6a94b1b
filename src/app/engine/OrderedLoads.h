#pragma once
// Loads the files of a folder search on worker threads and hands out what each held in
// the search's order, as if one thread had loaded them one after the other. Only a
// bounded number of files is read ahead of the one handed out, so memory does not grow
// with the folder.
#include "app/engine/FolderSearch.h"
#include "util/Currency.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tallora {

class TTalloraNFe;

class OrderedLoads {
public:
    // Each worker loads into a component of its own with the settings of `nfe`.
    OrderedLoads(const TTalloraNFe& nfe, FolderSearch& search, unsigned workers = 0);
    ~OrderedLoads();
    OrderedLoads(const OrderedLoads&) = delete;
    OrderedLoads& operator=(const OrderedLoads&) = delete;

    struct Loaded {
        FolderSearch::Entry file;
        std::vector<Currency> totals; // every document's vNF, in file order
        std::exception_ptr failure;   // what loading the file raised, if anything
    };
    // The next file of the search, once loaded; nothing when the search is over.
    std::optional<Loaded> Next();

private:
    struct Slot {
        Loaded loaded;
        bool done = false;
    };
    void Work(TTalloraNFe& nfe);
    // Hands out the search's next files until the window is full.
    void FillWindow();

    FolderSearch& search_;
    std::size_t window_;
    bool searchOver_ = false;
    std::mutex mutex_;
    std::condition_variable jobReady_, slotDone_;
    std::deque<Slot> slots_;   // the files found and not yet handed out, in search order
    std::size_t first_ = 0;    // the number in search order of slots_.front()
    std::size_t nextJob_ = 0;  // the number of the first file no worker has taken
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace tallora
