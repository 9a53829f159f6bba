#include "platform/db/row_store.h"

#include <algorithm>
#include <cstring>

namespace vordan::db::detail {

namespace {

// Blocks grow from 4 KiB to 1 MiB, so a recordset of a few rows stays small.
constexpr std::size_t kFirstBlockSize = 4 << 10;
constexpr std::size_t kBlockSize = 1 << 20;

enum Tag : unsigned char { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBlob = 4 };

void putVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

std::uint64_t getVarint(const char*& p) {
  std::uint64_t v = 0;
  int shift = 0;
  for (;;) {
    const auto byte = static_cast<unsigned char>(*p++);
    v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return v;
    shift += 7;
  }
}

std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ (v < 0 ? ~std::uint64_t{0} : std::uint64_t{0});
}

std::int64_t unzigzag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Reads the value at `p` and moves `p` past it.
RawValue readValue(const char*& p) {
  RawValue value;
  const auto tag = static_cast<unsigned char>(*p++);
  switch (tag) {
    case kInteger:
      value.type = SQLITE_INTEGER;
      value.integer = unzigzag(getVarint(p));
      break;
    case kReal:
      value.type = SQLITE_FLOAT;
      std::memcpy(&value.real, p, sizeof(double));
      p += sizeof(double);
      break;
    case kText:
    case kBlob: {
      value.type = tag == kText ? SQLITE_TEXT : SQLITE_BLOB;
      const auto length = static_cast<std::size_t>(getVarint(p));
      value.bytes = {p, length};
      p += length;
      break;
    }
    default: value.type = SQLITE_NULL;
  }
  return value;
}

}  // namespace

void RowStore::clear() {
  blocks_.clear();
  hasCurrent_ = false;
  used_ = 0;
  rows_.clear();
  deleted_.clear();
}

void RowStore::beginRow() { scratch_.clear(); }

void RowStore::add(const RawValue& value) {
  switch (value.type) {
    case SQLITE_INTEGER:
      scratch_ += static_cast<char>(kInteger);
      putVarint(scratch_, zigzag(value.integer));
      break;
    case SQLITE_FLOAT:
      scratch_ += static_cast<char>(kReal);
      scratch_.append(reinterpret_cast<const char*>(&value.real), sizeof(double));
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      scratch_ += static_cast<char>(value.type == SQLITE_TEXT ? kText : kBlob);
      putVarint(scratch_, value.bytes.size());
      scratch_.append(value.bytes);
      break;
    default: scratch_ += static_cast<char>(kNull);
  }
}

RowStore::Ref RowStore::store(const std::string& bytes) {
  if (bytes.size() > kBlockSize) {
    // An outsized row gets a block of its own; the ordinary block keeps filling.
    blocks_.push_back(std::make_unique<char[]>(bytes.size()));
    std::memcpy(blocks_.back().get(), bytes.data(), bytes.size());
    return {static_cast<std::uint32_t>(blocks_.size() - 1), 0};
  }
  if (!hasCurrent_ || used_ + bytes.size() > capacity_) {
    capacity_ = hasCurrent_ ? std::min(capacity_ * 2, kBlockSize) : kFirstBlockSize;
    while (capacity_ < bytes.size()) capacity_ *= 2;
    blocks_.push_back(std::make_unique<char[]>(capacity_));
    current_ = blocks_.size() - 1;
    hasCurrent_ = true;
    used_ = 0;
  }
  std::memcpy(blocks_[current_].get() + used_, bytes.data(), bytes.size());
  const Ref ref{static_cast<std::uint32_t>(current_), static_cast<std::uint32_t>(used_)};
  used_ += bytes.size();
  return ref;
}

RowStore::RowId RowStore::commitNew() {
  rows_.push_back(store(scratch_));
  deleted_.push_back(false);
  return static_cast<RowId>(rows_.size() - 1);
}

void RowStore::commitReplace(RowId row) { rows_[row] = store(scratch_); }

RawValue RowStore::value(RowId row, int column) const {
  const Ref ref = rows_[row];
  const char* p = blocks_[ref.block].get() + ref.offset;
  for (int i = 0; i < column; ++i) readValue(p);
  return readValue(p);
}

}  // namespace vordan::db::detail
