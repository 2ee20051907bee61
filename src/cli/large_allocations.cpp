// The program's own operator new. A block of 2 MiB or more is aligned to a huge page and the
// whole huge pages inside it are marked for transparent huge pages, so a large model's text, tree
// and tables fault in 2 MiB at a time rather than 4 KiB: on a large check the page faults were a
// third of the time, and the checks' passes over the tree miss the TLB less. That holds for the
// first 128 MiB of such blocks a process takes, about what a process run just before it freed,
// which the kernel hands out warm. Past them a huge page is likely one the kernel must fetch
// cold: on a virtual machine that gives freed memory back to its host, a 50 MB model's parse took
// a median 0.58 s with its first 256 MiB marked and 0.18 s with its first 128 MiB (0.22 s with
// none), as the build of a 10 MB model had run just before. Later blocks come from malloc as
// smaller ones do, and every block goes back to free. Sanitizer builds keep their own operator
// new, which checks more.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>

#include "cli/out_of_memory.hpp"

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t marked_at_most = std::size_t{128} << 20;

// The bytes of large blocks taken so far, freed ones included.
std::atomic<std::size_t> taken{0};

// Whether a large block of `rounded` bytes is to be marked: while the blocks taken, it too,
// stay within the share. A block larger than the whole share is not counted, so that no request
// can wrap the total round.
bool within_share(std::size_t rounded) {
  if (rounded > marked_at_most) return false;
  return taken.fetch_add(rounded, std::memory_order_relaxed) + rounded <= marked_at_most;
}

// Throwing bad_alloc takes a little memory of its own, which the runtime sets aside at start;
// a process bounded so tightly that it could not do so ends in terminate instead, with no
// exception. That is still a want of memory, and is said as one.
std::atomic<bool> allocation_failed{false};
std::terminate_handler earlier_handler = nullptr;

[[noreturn]] void on_terminate() {
  if (allocation_failed.load() && std::current_exception() == nullptr) {
    std::string_view line = ovm::cli::out_of_memory_line;
    (void)!::write(2, line.data(), line.size());
    ::_exit(3);
  }
  if (earlier_handler != nullptr) earlier_handler();
  std::abort();
}

[[maybe_unused]] const bool terminate_installed = (earlier_handler = std::set_terminate(on_terminate), true);

void* allocate(std::size_t bytes) {
  for (;;) {
    void* block = nullptr;
    // aligned_alloc wants a multiple of the alignment, and the last huge page is one too: a
    // text read whole fills it. A kernel without transparent huge pages refuses the advice, and
    // the memory stays as it is.
    std::size_t rounded = (bytes + huge_page - 1) & ~(huge_page - 1);
    if (bytes >= huge_page && rounded >= bytes && within_share(rounded)) {
      block = std::aligned_alloc(huge_page, rounded);
      if (block != nullptr) (void)::madvise(block, rounded, MADV_HUGEPAGE);
    } else {
      block = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (block != nullptr) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      allocation_failed.store(true);
      throw std::bad_alloc();
    }
    handler();
  }
}

}  // namespace

void* operator new(std::size_t bytes) { return allocate(bytes); }
void* operator new[](std::size_t bytes) { return allocate(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

#endif
