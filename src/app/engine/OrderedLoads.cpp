#include "app/engine/OrderedLoads.h"

#include "nfe/TalloraNFe.h"

namespace tallora {

namespace {

// A component whose new documents are seeded as `from`'s are.
void CopySettings(const TTalloraNFe& from, TTalloraNFe& to)
{
    const TConfiguracoesNFe& a = from.Configuracoes();
    TConfiguracoesNFe& b = to.Configuracoes();
    b.Geral = a.Geral;
    b.WebServices = a.WebServices;
    b.Certificados = a.Certificados;
    b.Arquivos = a.Arquivos;
}

} // namespace

OrderedLoads::OrderedLoads(const TTalloraNFe& nfe, FolderSearch& search, unsigned workers) : search_(search)
{
    if (workers == 0)
        workers = std::max(1u, std::thread::hardware_concurrency());
    window_ = 4 * std::size_t(workers);
    for (unsigned i = 0; i < workers; ++i) {
        // The settings are copied here, so no worker reads `nfe`.
        auto own = std::make_shared<TTalloraNFe>();
        CopySettings(nfe, *own);
        workers_.emplace_back([this, own] { Work(*own); });
    }
}

OrderedLoads::~OrderedLoads()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

void OrderedLoads::FillWindow()
{
    while (!searchOver_) {
        {
            std::lock_guard lock(mutex_);
            if (slots_.size() >= window_)
                return;
        }
        std::optional<FolderSearch::Entry> file = search_.Next();
        if (!file) {
            searchOver_ = true;
            return;
        }
        {
            std::lock_guard lock(mutex_);
            slots_.push_back(Slot{Loaded{std::move(*file), {}, {}}, false});
        }
        jobReady_.notify_one();
    }
}

std::optional<OrderedLoads::Loaded> OrderedLoads::Next()
{
    FillWindow();
    std::unique_lock lock(mutex_);
    if (slots_.empty())
        return std::nullopt;
    slotDone_.wait(lock, [this] { return slots_.front().done; });
    Loaded loaded = std::move(slots_.front().loaded);
    slots_.pop_front();
    ++first_;
    return loaded;
}

void OrderedLoads::Work(TTalloraNFe& nfe)
{
    TNotasFiscais& documents = nfe.NotasFiscais();
    std::unique_lock lock(mutex_);
    for (;;) {
        jobReady_.wait(lock, [this] { return stopping_ || nextJob_ < first_ + slots_.size(); });
        if (stopping_)
            return;
        // Files are numbered in search order from the start of the run; a file in work
        // is not done, so it stays in the window until this worker has stored its result.
        const std::size_t job = nextJob_++;
        const std::filesystem::path path = slots_[job - first_].loaded.file.path;
        lock.unlock();

        std::vector<Currency> totals;
        std::exception_ptr failure;
        try {
            documents.Clear();
            // Each document is let go once its total is taken; a file that fails lists none.
            std::vector<Currency> read;
            documents.LoadFromFile(path, false,
                                   [&read](NotaFiscal& document) { read.push_back(document.NFe().Total.ICMSTot.vNF); });
            totals = std::move(read);
        } catch (...) {
            failure = std::current_exception();
        }
        documents.Clear();

        lock.lock();
        Slot& slot = slots_[job - first_];
        slot.loaded.totals = std::move(totals);
        slot.loaded.failure = failure;
        slot.done = true;
        slotDone_.notify_all();
    }
}

} // namespace tallora
