// The tests' view of a Merkle–Damgård digestor's inside (a friend of MdDigestor): the
// chaining words, the block buffer and the byte count.
#pragma once

#include "md_hash.h"

#include <cstring>

template <typename Traits>
struct MdDigestorProbe {
  using Word = typename Traits::Word;
  static std::size_t Fill(const MdDigestor<Traits>& d) { return d.fill_; }
  static const std::uint8_t* Buffer(const MdDigestor<Traits>& d) { return d.buffer_; }
  static const Word* State(const MdDigestor<Traits>& d) { return d.state_; }
  static std::uint64_t Length(const MdDigestor<Traits>& d) { return d.length_; }
  static void SetLength(MdDigestor<Traits>& d, std::uint64_t length) { d.length_ = length; }
  static void SetState(MdDigestor<Traits>& d, const Word* state) { std::memcpy(d.state_, state, sizeof d.state_); }
};
