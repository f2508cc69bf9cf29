# The vocabulary screen and its example sentence panel.
add_library(vocabulary STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExampleSentenceManager.cpp
)
target_include_directories(vocabulary PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vocabulary PUBLIC wordlist lesson sound platform)
