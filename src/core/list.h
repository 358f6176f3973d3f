// Growable lists addressed from 1 that own their elements: copying a list
// copies every element; clearing or replacing it releases them.
#pragma once

#include <cassert>
#include <vector>

namespace ui {

template <typename T>
class List {
public:
    List() = default;
    List(std::initializer_list<T> items) : items_(items) {}
    explicit List(std::vector<T> items) : items_(std::move(items)) {}

    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // i from 1 to count().
    const T& item(int i) const { assert(i >= 1 && i <= count()); return items_[i - 1]; }
    T& item(int i) { assert(i >= 1 && i <= count()); return items_[i - 1]; }
    const T& operator[](int i) const { return item(i); }
    T& operator[](int i) { return item(i); }
    void append(T value) { items_.push_back(std::move(value)); }
    void removeAt(int i) { assert(i >= 1 && i <= count()); items_.erase(items_.begin() + (i - 1)); }
    void clear() { items_.clear(); items_.shrink_to_fit(); }
    // Replaces the contents; the old elements are released after the new list is complete.
    void replace(List other) { List old = std::move(*this); *this = std::move(other); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T>& items() const { return items_; }

    friend bool operator==(const List&, const List&) = default;

private:
    std::vector<T> items_;
};

template <typename T>
List<T> copyList(const List<T>& list) { return list; }

}  // namespace ui
