// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "base/LargePages.h"

namespace foldrune {

// A growable array of plain records that grows with realloc: a large block is moved by the
// kernel's page tables (mremap) instead of being copied, and every page is touched once; the room
// a large block gains is backed by large pages where the system offers them. For the millions of
// records and name bytes of a file scan this saves copying and page faults.
template <class T>
class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    PodBuffer() = default;
    ~PodBuffer() { std::free(data_); }
    PodBuffer(PodBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    PodBuffer& operator=(PodBuffer&& other) noexcept {
        if (this != &other) {
            std::free(data_);
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    PodBuffer(const PodBuffer&) = delete;
    PodBuffer& operator=(const PodBuffer&) = delete;

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& back() { return data_[size_ - 1]; }

    void push_back(const T& value) {
        if (size_ == capacity_)
            grow(size_ + 1);
        data_[size_++] = value;
    }
    void append(const T* values, std::size_t n) {
        if (size_ + n > capacity_)
            grow(size_ + n);
        if (n > 0)
            std::memcpy(data_ + size_, values, n * sizeof(T));
        size_ += n;
    }
    void pop_back() { --size_; }
    // Shrinking keeps the block; growing fills new records with zero bytes.
    void resize(std::size_t n) {
        if (n > capacity_)
            grow(n);
        if (n > size_)
            std::memset(static_cast<void*>(data_ + size_), 0, (n - size_) * sizeof(T));
        size_ = n;
    }
    void reserve(std::size_t n) {
        if (n > capacity_)
            setCapacity(n);
    }
    void shrinkToFit() {
        if (size_ < capacity_ && size_ > 0)
            setCapacity(size_);
    }
    // Frees the block.
    void clear() {
        std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

  private:
    void grow(std::size_t needed) {
        std::size_t next = capacity_ < 1024 ? 1024 : capacity_ + capacity_ / 2;
        setCapacity(next < needed ? needed : next);
    }
    void setCapacity(std::size_t n) {
        void* block = std::realloc(static_cast<void*>(data_), n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        if (n > capacity_)
            adviseLargePages(static_cast<T*>(block) + capacity_, (n - capacity_) * sizeof(T));
        data_ = static_cast<T*>(block);
        capacity_ = n;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace foldrune
