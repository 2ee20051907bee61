#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ir/graph/graph_ids.hpp"

namespace ovm::engine {

// A pool's deltas by isotope system, in ascending system id, as a sorted list: a pool holds a
// delta of one system or of a few, and every step of a run looks them up, which a list does
// without the walks and allocations of a tree. Lookups and iteration read like a map's.
class DeltaMap {
 public:
  using value_type = std::pair<ir::IsotopeId, double>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  DeltaMap() = default;
  DeltaMap(std::initializer_list<value_type> deltas) {
    for (const value_type& delta : deltas) (*this)[delta.first] = delta.second;
  }
  DeltaMap(const std::map<ir::IsotopeId, double>& deltas) : entries_(deltas.begin(), deltas.end()) {}  // NOLINT

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  iterator find(ir::IsotopeId isotope) {
    iterator at = entries_.begin();
    while (at != entries_.end() && at->first != isotope) ++at;
    return at;
  }
  const_iterator find(ir::IsotopeId isotope) const { return const_cast<DeltaMap&>(*this).find(isotope); }
  bool contains(ir::IsotopeId isotope) const { return find(isotope) != end(); }

  double& operator[](ir::IsotopeId isotope) {
    iterator at = lower_bound(isotope);
    if (at == entries_.end() || at->first != isotope) at = entries_.insert(at, value_type{isotope, 0.0});
    return at->second;
  }
  double& at(ir::IsotopeId isotope) {
    iterator found = find(isotope);
    if (found == entries_.end()) throw std::out_of_range("DeltaMap::at");
    return found->second;
  }
  const double& at(ir::IsotopeId isotope) const { return const_cast<DeltaMap&>(*this).at(isotope); }

  std::size_t erase(ir::IsotopeId isotope) {
    iterator found = find(isotope);
    if (found == entries_.end()) return 0;
    entries_.erase(found);
    return 1;
  }

  friend bool operator==(const DeltaMap&, const DeltaMap&) = default;

 private:
  // The first entry at or after `isotope`, where a new one keeps the list sorted.
  iterator lower_bound(ir::IsotopeId isotope) {
    return std::lower_bound(entries_.begin(), entries_.end(), isotope,
                            [](const value_type& entry, ir::IsotopeId wanted) { return entry.first < wanted; });
  }

  std::vector<value_type> entries_;
};

}  // namespace ovm::engine
