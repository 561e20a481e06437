# libFuzzer target for the content document loader; configure with clang and -DRAGFIGHT_FUZZ=ON
# (tests/fuzz/run-document-fuzzer does it all).
if(RAGFIGHT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RAGFIGHT_FUZZ needs clang (CXX=clang++)")
  endif()
  add_executable(fuzz_documents ${CMAKE_CURRENT_LIST_DIR}/FuzzDocuments.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/../engine/assets/AssetTestComponents.cpp)
  target_compile_options(fuzz_documents PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_documents PRIVATE -fsanitize=fuzzer)
  target_include_directories(fuzz_documents PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
  target_compile_definitions(fuzz_documents PRIVATE RAGFIGHT_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}/..")
  target_link_libraries(fuzz_documents PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,ragfight_engine>" box2d::box2d SDL2::SDL2
                        PkgConfig::SDL2_EXTRA)
endif()
