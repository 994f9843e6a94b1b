#pragma once
// Loads the files of a folder search on worker threads and hands out what each held in
// the search's order, as if one thread had loaded them one after the other. Only a
// bounded number of files is read ahead of the one handed out, so memory does not grow
// with the folder. What is kept of each document is the caller's choice (`keep`, called
// on the worker that read it): the tally keeps its total, the month-end check more.
#include "app/engine/FolderSearch.h"
#include "model/NFe.h"
#include "nfe/TalloraNFe.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tallora {

// A component whose new documents are seeded as `from`'s are.
void CopyComponentSettings(const TTalloraNFe& from, TTalloraNFe& to);

// The message of what loading a file raised; nothing when it raised nothing. A memory
// failure, and anything that is no std::exception, is raised again: it ends the run.
std::optional<std::string> LoadFailureMessage(const std::exception_ptr& failure);

template <class Kept>
class OrderedLoads {
public:
    using Keep = std::function<Kept(const TNFe&)>;
    // What is kept may also come from the document's reader (its text, still loaded).
    using KeepFromDocument = std::function<Kept(NotaFiscal&)>;

    // Each worker loads into a component of its own with the settings of `nfe`.
    OrderedLoads(const TTalloraNFe& nfe, FolderSearch& search, Keep keep, unsigned workers = 0)
        : OrderedLoads(nfe, search, KeepFromDocument([keep = std::move(keep)](NotaFiscal& d) { return keep(d.NFe()); }),
                       workers)
    {
    }
    OrderedLoads(const TTalloraNFe& nfe, FolderSearch& search, KeepFromDocument keep, unsigned workers = 0)
        : search_(search), keep_(std::move(keep))
    {
        if (workers == 0)
            workers = std::max(1u, std::thread::hardware_concurrency());
        // Wide enough that the workers seldom run out of files before the reader hands
        // out half of them and they are woken for more (all at once, each time): a window
        // of 8 files a worker took about 4% more of the tally's processor time on 15
        // cores, in those wake-ups. What is kept of a file is small.
        window_ = 32 * std::size_t(workers);
        for (unsigned i = 0; i < workers; ++i) {
            // The settings are copied here, so no worker reads `nfe`.
            auto own = std::make_shared<TTalloraNFe>();
            CopyComponentSettings(nfe, *own);
            workers_.emplace_back([this, own] { Work(*own); });
        }
    }
    ~OrderedLoads()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        jobReady_.notify_all();
        for (auto& worker : workers_)
            worker.join();
    }
    OrderedLoads(const OrderedLoads&) = delete;
    OrderedLoads& operator=(const OrderedLoads&) = delete;

    struct Loaded {
        FolderSearch::Entry file;
        std::vector<Kept> documents;  // what was kept of every document, in file order
        std::exception_ptr failure;   // what loading the file raised, if anything
        // A file of an event or a voiding, read into its model (no document).
        std::vector<std::unique_ptr<EventoNFe>> events;
        std::vector<std::unique_ptr<InutilizacaoNFe>> voidings;
        Texto incomplete;  // what the file left cut off at its end (see TNotasFiscais)

        // See LoadFailureMessage.
        std::optional<std::string> FailureMessage() const { return LoadFailureMessage(failure); }
    };
    // The next file of the search, once loaded; nothing when the search is over.
    std::optional<Loaded> Next()
    {
        FillWindow();
        std::unique_lock lock(mutex_);
        if (slots_.empty())
            return std::nullopt;
        slotDone_.wait(lock, [this] { return slots_.front().done; });
        Loaded loaded = std::move(slots_.front().loaded);
        slots_.pop_front();
        ++first_;
        doneFromFront_ = doneFromFront_ > 0 ? doneFromFront_ - 1 : 0;
        return loaded;
    }

private:
    struct Slot {
        Loaded loaded;
        bool done = false;
    };

    // Hands out the search's next files once half the window or more is free, until it is
    // full, and wakes the workers once for them all: a worker woken for several files
    // sleeps less often than one woken for each (a wake-up per file costs the reader, on a
    // machine of many cores, more time than the rest of its work on a file).
    void FillWindow()
    {
        std::size_t room = 0;
        {
            std::lock_guard lock(mutex_);
            if (searchOver_ || slots_.size() > window_ / 2)
                return;
            room = window_ - slots_.size();
        }
        std::vector<FolderSearch::Entry> found;
        found.reserve(room);
        while (found.size() < room) {
            std::optional<FolderSearch::Entry> file = search_.Next();
            if (!file) {
                searchOver_ = true;
                break;
            }
            found.push_back(std::move(*file));
        }
        if (found.empty())
            return;
        {
            std::lock_guard lock(mutex_);
            for (FolderSearch::Entry& file : found)
                slots_.push_back(Slot{Loaded{std::move(file), {}, {}, {}, {}, {}}, false});
        }
        if (found.size() == 1)
            jobReady_.notify_one();
        else
            jobReady_.notify_all();
    }

    // The reader waits for the front of the window. It is woken once several files from
    // the front are done, or once no file is left to start, rather than for each file: a
    // wake-up per file costs the workers a good part of a core's time in switches. Asked
    // under the lock each time a file is done, so it costs the same however wide the
    // window is: the done files from the front are counted as they join, not again.
    bool ReaderShouldWake()
    {
        while (doneFromFront_ < slots_.size() && slots_[doneFromFront_].done)
            ++doneFromFront_;
        if (doneFromFront_ == 0)
            return false;
        return nextJob_ == first_ + slots_.size() || doneFromFront_ >= std::max<std::size_t>(1, window_ / 2);
    }

    void Work(TTalloraNFe& nfe)
    {
        TNotasFiscais& documents = nfe.NotasFiscais();
        std::unique_lock lock(mutex_);
        for (;;) {
            jobReady_.wait(lock, [this] { return stopping_ || nextJob_ < first_ + slots_.size(); });
            if (stopping_)
                return;
            // Files are numbered in search order from the start of the run; a file in work
            // is not done, so it stays in the window until this worker has stored its result.
            // Its slot stays where it is while others are added or handed out (a deque keeps
            // its elements in place at both ends), so it is read and filled without the
            // lock, which is held only to take a file and to say it is done: the workers
            // of a machine of many cores do not wait for one another there.
            Slot& slot = slots_[nextJob_++ - first_];
            lock.unlock();

            std::vector<Kept> kept;
            std::exception_ptr failure;
            std::vector<std::unique_ptr<EventoNFe>> events;
            std::vector<std::unique_ptr<InutilizacaoNFe>> voidings;
            Texto incomplete;
            try {
                documents.Clear();
                // Each document is let go once what the caller keeps of it is taken; a file
                // that fails hands out none.
                documents.LoadFromFile(slot.loaded.file.path, false,
                                       [&](NotaFiscal& document) { kept.push_back(keep_(document)); });
                events.swap(documents.Eventos());
                voidings.swap(documents.Inutilizacoes());
                incomplete = documents.Incompleto();
            } catch (...) {
                failure = std::current_exception();
            }
            documents.Clear();
            slot.loaded.documents = std::move(kept);
            slot.loaded.failure = std::move(failure);
            slot.loaded.events = std::move(events);
            slot.loaded.voidings = std::move(voidings);
            slot.loaded.incomplete = std::move(incomplete);

            lock.lock();
            slot.done = true;
            if (ReaderShouldWake())
                slotDone_.notify_all();
        }
    }

    FolderSearch& search_;
    KeepFromDocument keep_;
    std::size_t window_;
    bool searchOver_ = false;
    std::mutex mutex_;
    std::condition_variable jobReady_, slotDone_;
    std::deque<Slot> slots_;   // the files found and not yet handed out, in search order
    std::size_t first_ = 0;    // the number in search order of slots_.front()
    std::size_t nextJob_ = 0;  // the number of the first file no worker has taken
    std::size_t doneFromFront_ = 0;  // how many slots from the front are done, as far as counted
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace tallora
